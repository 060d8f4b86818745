// configmanager -- the engine's store of named, typed settings.
#include "configmanager.h"

#include "engineassert.h"
#include "stringmanager.h"

#include <cstring>
#include <new>

// The string manager's tag for the texts the configuration manager owns.
static const int kConfigStringTag = 2;

// Keeps settings in a two-level map, context first and then name, and pushes values out to bound
// program variables. Every setter goes through GetOrCreateVar, drops an old string value, stores
// the new type and value, then has WriteBindings copy the value out, except for ints. The getters
// go through FindVar and compare the stored type before they touch the union. Bindings hold raw
// pointers to settings, so a setting must never move or be removed while m_BoundVars refers to it.
bool          ConfigManager::s_UseMemoryPool = false;
MemoryManager ConfigManager::s_MemoryPool;

ConfigManager::ConfigManager()
{
    // Covers only the two outer containers; each context's inner map gets its allocator in
    // GetOrCreateVar. The switch is read again there and in SetString, so changing it later would
    // mix storage sources.
    if (s_UseMemoryPool)
    {
        m_Contexts.m_Allocator = &s_MemoryPool;
        m_BoundVars.m_Allocator = &s_MemoryPool;
    }
}

ConfigManager* ConfigManager::GetInstance()
{
    static ConfigManager* s_Instance = new ConfigManager;
    return s_Instance;
}

// There is no fallback between contexts: a name missing from the given context is not looked up in
// the default one. The result is writable although the method is const.
ConfigVar* ConfigManager::FindVar(const HashedString& Name, const HashedString& Context) const
{
    Map<HashedString, Map<HashedString, ConfigVar>>::Iterator ContextIter = m_Contexts.Find(Context);
    if (!ContextIter)
        return nullptr;
    Map<HashedString, ConfigVar>::Iterator VarIter = ContextIter.GetValue().Find(Name);
    if (!VarIter)
        return nullptr;
    return &VarIter.GetValue();
}

ConfigVar* ConfigManager::GetOrCreateVar(const HashedString& Name, const HashedString& Context)
{
    Map<HashedString, Map<HashedString, ConfigVar>>::Iterator ContextIter = m_Contexts.Find(Context);
    if (!ContextIter)
    {
        // The new context goes in as an empty map and is then reached through the iterator, so
        // what follows changes the stored map and not the temporary.
        ContextIter = m_Contexts.Insert(Context, Map<HashedString, ConfigVar>());
        if (!ContextIter)
            return nullptr;
        // Must come before the first variable is inserted, so that the inner map's nodes come from
        // the pool as well.
        if (s_UseMemoryPool)
            ContextIter.GetValue().m_Allocator = &s_MemoryPool;
    }
    Map<HashedString, ConfigVar>& Variables = ContextIter.GetValue();

    Map<HashedString, ConfigVar>::Iterator VarIter = Variables.Find(Name);
    // A fresh setting has type EVT_None, which matches no getter, so reads keep giving the
    // caller's default until a setter runs.
    if (!VarIter)
        VarIter = Variables.Insert(Name, ConfigVar());
    if (!VarIter)
        return nullptr;
    return &VarIter.GetValue();
}

// A setting that changes from a string to another type gives its copy back; string bindings of
// the setting are cleared with it, so that none keeps pointing at the released text.
void ConfigManager::ReleaseString(ConfigVar* pVar)
{
    // The type is tested first because m_String shares its storage with the other values and is a
    // pointer only under EVT_String. Setters must therefore call this before they change m_Type.
    if (pVar->m_Type != ConfigVar::EVT_String || !pVar->m_String)
        return;
    StringManager::GetInstance()->RemoveManagedString(pVar->m_String);
    delete[] pVar->m_String;
    pVar->m_String = nullptr;
    const char* pNone = nullptr;
    // The value written is the null pointer itself, so bound strings become null rather than
    // empty.
    WriteBindings(pVar, ConfigVar::EVT_String, &pNone, sizeof(pNone));
}

// Size must be the size of the C++ type that Type stands for, since the bytes are copied unchecked
// into the bound variable. Each call walks the whole binding list, so the cost of a set grows with
// all bindings, not just those of this setting.
void ConfigManager::WriteBindings(ConfigVar* pVar, ConfigVar::EVarType Type, const void* pValue, unsigned Size)
{
    for (List<SBoundVar>::Iterator Iter = m_BoundVars.Begin(); Iter; ++Iter)
    {
        // Bindings of another type keep their last value: a bound bool stays as it was when its
        // setting becomes a float.
        if ((*Iter).m_ConfigVar == pVar && (*Iter).m_Type == Type)
            memcpy((*Iter).m_Variable, pValue, Size);
    }
}

void ConfigManager::SetBool(const HashedString& Name, bool Value, const HashedString& Context)
{
    ConfigVar* pVar = GetOrCreateVar(Name, Context);
    if (!pVar)
        return;
    ReleaseString(pVar);
    pVar->m_Type = ConfigVar::EVT_Bool;
    pVar->m_Bool = Value;
    WriteBindings(pVar, ConfigVar::EVT_Bool, &Value, sizeof(Value));
}

// No program variable binds to an int, so an int set writes no bindings.
void ConfigManager::SetInt(const HashedString& Name, int Value, const HashedString& Context)
{
    ConfigVar* pVar = GetOrCreateVar(Name, Context);
    if (!pVar)
        return;
    ReleaseString(pVar);
    pVar->m_Type = ConfigVar::EVT_Int;
    pVar->m_Int = Value;
}

void ConfigManager::SetFloat(const HashedString& Name, float Value, const HashedString& Context)
{
    ConfigVar* pVar = GetOrCreateVar(Name, Context);
    if (!pVar)
        return;
    ReleaseString(pVar);
    pVar->m_Type = ConfigVar::EVT_Float;
    pVar->m_Float = Value;
    WriteBindings(pVar, ConfigVar::EVT_Float, &Value, sizeof(Value));
}

// The caller's text is copied and never kept. A null text is reported and changes nothing.
void ConfigManager::SetString(const HashedString& Name, const char* Value, const HashedString& Context)
{
    ASSERT(Value);
    if (!Value)
        return;

    // Counts the terminator, so "abc" takes 4 bytes.
    const size_t Size = strlen(Value) + 1;
    // The copy is made before the old text is released, so Value may be the setting's own current
    // string.
    char* pCopy = s_UseMemoryPool ? static_cast<char*>(s_MemoryPool.Allocate(unsigned(Size))) : new char[Size];
    if (!pCopy)
        return;
    memcpy(pCopy, Value, Size);
    StringManager::GetInstance()->AddManagedString(kConfigStringTag, pCopy);

    ConfigVar* pVar = GetOrCreateVar(Name, Context);
    if (!pVar)
    {
        StringManager::GetInstance()->RemoveManagedString(pCopy);
        delete[] pCopy;
        return;
    }
    // Released here rather than through ReleaseString, so bindings go straight from the old text
    // to the new one without being set to null in between.
    if (pVar->m_Type == ConfigVar::EVT_String && pVar->m_String)
    {
        StringManager::GetInstance()->RemoveManagedString(pVar->m_String);
        delete[] pVar->m_String;
    }
    pVar->m_Type = ConfigVar::EVT_String;
    pVar->m_String = pCopy;
    // WriteBindings copies the pointer, not the characters, so it needs the address of a variable
    // holding it.
    const char* pStored = pCopy;
    WriteBindings(pVar, ConfigVar::EVT_String, &pStored, sizeof(pStored));
}

bool ConfigManager::GetBool(const HashedString& Name, bool Default, const HashedString& Context) const
{
    const ConfigVar* pVar = FindVar(Name, Context);
    return pVar && pVar->m_Type == ConfigVar::EVT_Bool ? pVar->m_Bool : Default;
}

int ConfigManager::GetInt(const HashedString& Name, int Default, const HashedString& Context) const
{
    const ConfigVar* pVar = FindVar(Name, Context);
    // Nothing is converted: after SetInt stores 1, GetFloat with a default of 0.5 returns 0.5.
    return pVar && pVar->m_Type == ConfigVar::EVT_Int ? pVar->m_Int : Default;
}

float ConfigManager::GetFloat(const HashedString& Name, float Default, const HashedString& Context) const
{
    const ConfigVar* pVar = FindVar(Name, Context);
    return pVar && pVar->m_Type == ConfigVar::EVT_Float ? pVar->m_Float : Default;
}

const char* ConfigManager::GetString(const HashedString& Name, const char* Default, const HashedString& Context) const
{
    const ConfigVar* pVar = FindVar(Name, Context);
    return pVar && pVar->m_Type == ConfigVar::EVT_String ? pVar->m_String : Default;
}

// Patterns come from code, like "Source%d"; they are printf formats taking one int.
float ConfigManager::GetArrayFloat(const SimpleString& NamePattern, int Index, float Default,
                                   const HashedString& Context) const
{
    if (!NamePattern.CStr())
        return Default;
    // The index is formatted into the name before hashing, so "Source%d" with 3 reads the setting
    // Source3.
    return GetFloat(HashedString(SimpleString::PrintF(NamePattern.CStr(), Index)), Default, Context);
}

const char* ConfigManager::GetArrayString(const SimpleString& NamePattern, int Index, const HashedString& Context) const
{
    if (!NamePattern.CStr())
        return nullptr;
    return GetString(HashedString(SimpleString::PrintF(NamePattern.CStr(), Index)), nullptr, Context);
}

void ConfigManager::Bind(const HashedString& Name, void* pVariable, ConfigVar::EVarType Type, const HashedString& Context)
{
    ASSERT(pVariable);
    ConfigVar* pVar = GetOrCreateVar(Name, Context);
    if (!pVariable || !pVar)
        return;
    // Recorded even when the types differ now; the variable then stays untouched until a setter of
    // its own type runs.
    m_BoundVars.PushBack(SBoundVar{pVariable, pVar, Type});
    if (pVar->m_Type != Type)
        return;
    switch (Type)
    {
    case ConfigVar::EVT_Bool:
        *static_cast<bool*>(pVariable) = pVar->m_Bool;
        break;
    case ConfigVar::EVT_Float:
        *static_cast<float*>(pVariable) = pVar->m_Float;
        break;
    // The variable receives the manager's own pointer, which later sets replace through
    // WriteBindings.
    case ConfigVar::EVT_String:
        *static_cast<const char**>(pVariable) = pVar->m_String;
        break;
    default:
        break;
    }
}

void ConfigManager::BindBool(const HashedString& Name, bool* pVariable, const HashedString& Context)
{
    Bind(Name, pVariable, ConfigVar::EVT_Bool, Context);
}

void ConfigManager::BindFloat(const HashedString& Name, float* pVariable, const HashedString& Context)
{
    Bind(Name, pVariable, ConfigVar::EVT_Float, Context);
}

void ConfigManager::BindString(const HashedString& Name, const char** pVariable, const HashedString& Context)
{
    Bind(Name, pVariable, ConfigVar::EVT_String, Context);
}
