// configmanager -- the engine's store of named, typed settings.
//
// Every setting is a ConfigVar with a name inside a named context; both names are HashedString
// keys, so two names with the same hash are the same setting. The default context is the empty
// name (hash 0). Values are set by code; there is no reading of configuration text.
//
// Reads are type-strict and never create anything: a missing setting, or one of another type,
// gives the caller's default. Setters create the context and the setting on demand and give the
// setting the setter's type. A setting lives in a tree node, so its address stays valid for the
// run (nothing removes settings) and bindings may keep pointers to it.
//
// String values are private copies, registered with the string manager (tag 2). A copy lives
// until the setting next gets a value; readers must not keep the text beyond that.
//
// One manager, created on first use and never destroyed. Its maps, nodes and string copies come
// from the engine's new, or from s_MemoryPool when s_UseMemoryPool is set; that switch must be
// set before the first use, and only together with the memory manager's own switch, since every
// release goes through the engine's delete.
#pragma once

#include "configvar.h"
#include "hashedstring.h"
#include "list.h"
#include "map.h"
#include "memorymanager.h"
#include "simplestring.h"

class ConfigManager
{
public:
    // A program variable that mirrors a setting: every set of the setting's own type writes it.
    struct SBoundVar
    {
        void*               m_Variable;    // a bool, float or const char* of the program
        ConfigVar*          m_ConfigVar;   // the setting it mirrors
        ConfigVar::EVarType m_Type;        // what m_Variable points at
    };

    static ConfigManager* GetInstance();   // the one manager, created on the first call

    // the setting, or null; creates nothing
    ConfigVar* FindVar(const HashedString& Name, const HashedString& Context) const;
    // the setting, made untyped if absent; null when memory ran out
    ConfigVar* GetOrCreateVar(const HashedString& Name, const HashedString& Context);

    void SetBool(const HashedString& Name, bool Value, const HashedString& Context = HashedString());
    void SetInt(const HashedString& Name, int Value, const HashedString& Context = HashedString());
    void SetFloat(const HashedString& Name, float Value, const HashedString& Context = HashedString());
    // stores a copy of the text
    void SetString(const HashedString& Name, const char* Value, const HashedString& Context = HashedString());

    bool        GetBool(const HashedString& Name, bool Default, const HashedString& Context = HashedString()) const;
    int         GetInt(const HashedString& Name, int Default, const HashedString& Context = HashedString()) const;
    float       GetFloat(const HashedString& Name, float Default, const HashedString& Context = HashedString()) const;
    const char* GetString(const HashedString& Name, const char* Default, const HashedString& Context = HashedString()) const;

    // Reads the setting named by a printf pattern with one int, "Weight%d" and 2 naming Weight2.
    float       GetArrayFloat(const SimpleString& NamePattern, int Index, float Default, const HashedString& Context = HashedString()) const;
    // null when absent
    const char* GetArrayString(const SimpleString& NamePattern, int Index, const HashedString& Context = HashedString()) const;

    // Binds a program variable to a setting (created if absent), writing the setting's value into
    // it now if the types match, and on every later set of that type. The variable must outlive
    // the manager's use of it.
    void BindBool(const HashedString& Name, bool* pVariable, const HashedString& Context = HashedString());
    void BindFloat(const HashedString& Name, float* pVariable, const HashedString& Context = HashedString());
    void BindString(const HashedString& Name, const char** pVariable, const HashedString& Context = HashedString());

    // storage from s_MemoryPool instead of the engine's new; off by default
    static bool          s_UseMemoryPool;
    // the dedicated pool; needs a region before the switch is turned on
    static MemoryManager s_MemoryPool;

    // context name to setting name to setting
    Map<HashedString, Map<HashedString, ConfigVar>> m_Contexts;
    // program variables mirroring settings
    List<SBoundVar>                                 m_BoundVars;

private:
    ConfigManager();
    // drops a string value before the type changes
    void ReleaseString(ConfigVar* pVar);
    void WriteBindings(ConfigVar* pVar, ConfigVar::EVarType Type, const void* pValue, unsigned Size);
    void Bind(const HashedString& Name, void* pVariable, ConfigVar::EVarType Type, const HashedString& Context);
};
