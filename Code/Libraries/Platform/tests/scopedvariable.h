// scopedvariable -- an environment variable set or cleared for one scope, and put back as it was
// when the scope ends: the cases of a unit executable share one process and its environment.
#pragma once

#include <cstdlib>
#include <string>

class ScopedVariable
{
public:
    // Value null: the variable is cleared for the scope.
    ScopedVariable(const char* pName, const char* pValue) : m_Name(pName)
    {
        const char* pOld = getenv(pName);
        m_Had = pOld != nullptr;
        m_Old = pOld ? pOld : "";
        if (pValue)
            setenv(pName, pValue, 1);
        else
            unsetenv(pName);
    }
    ~ScopedVariable()
    {
        if (m_Had)
            setenv(m_Name.c_str(), m_Old.c_str(), 1);
        else
            unsetenv(m_Name.c_str());
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string m_Name;
    bool        m_Had;
    std::string m_Old;
};
