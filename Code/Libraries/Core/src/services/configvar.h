// configvar -- one typed configuration setting: a type and one value slot shared by the types.
#pragma once

class ConfigVar
{
public:
    enum EVarType
    {
        EVT_None = 0,     // created by a lookup, never set
        EVT_Bool = 1,
        EVT_Int = 2,
        EVT_Float = 3,
        EVT_String = 4,
    };

    ConfigVar() : m_Type(EVT_None), m_String(nullptr) {}   // no type and a zero value

    EVarType m_Type;   // which member of the value holds the setting
    union
    {
        bool        m_Bool;
        int         m_Int;
        float       m_Float;
        const char* m_String;   // zero-terminated, owned by the configuration manager
    };
};
