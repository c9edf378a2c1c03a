#pragma once
/// The attributes that a package may repeat. Each has a record of its values; `setValues` goes through the setters.

#include "builder/script/attributes.h"
#include "builder/script/config_sys.h"

struct SCRequiresValues {
    std::string vendor;
    std::string application;
    std::string package;
    USHORT major = 0;
    USHORT minor = 0;
    USHORT revision = 0;
};

class SCRequiresAttr : public SCIdentifierAttr {
public:
    explicit SCRequiresAttr(USHORT id = 0) : SCIdentifierAttr(id, "REQUIRES", SCErrorCode::NoRequires) {}

    SCRequiresValues getValues() const;
    void setValues(const SCRequiresValues& values);
};

/// An attribute whose value is a class name, a bar and a second field.
template <USHORT SecondLimit>
class SCClassAttr : public SCQuotedAttr {
protected:
    using SCQuotedAttr::SCQuotedAttr;
    SCField<limit::Text> m_class;
    SCField<SecondLimit> m_second;

private:
    std::optional<std::string> writeValue() const override;
    std::optional<SCErrorCode> readValue(std::string_view value, const SCReading& reading) override;
};

extern template class SCClassAttr<limit::Path>;
extern template class SCClassAttr<limit::Text>;

struct SCRegisterClassValues {
    std::string className;
    std::string module;
};

class SCRegisterClassAttr : public SCClassAttr<limit::Path> {
public:
    explicit SCRegisterClassAttr(USHORT id = 0) : SCClassAttr(id, "REGISTERCLASS", SCErrorCode::NoRegisterClass) {}

    const std::string& getClassName() const { return *m_class; }
    void setClassName(std::string_view name) { m_class = name; }
    const std::string& getModule() const { return *m_second; }
    void setModule(std::string_view module) { m_second = module; }

    SCRegisterClassValues getValues() const { return {*m_class, *m_second}; }
    void setValues(const SCRegisterClassValues& values);
};

struct SCReplaceClassValues {
    std::string oldClass;
    std::string newClass;
};

class SCReplaceClassAttr : public SCClassAttr<limit::Text> {
public:
    explicit SCReplaceClassAttr(USHORT id = 0) : SCClassAttr(id, "REPLACECLASS", SCErrorCode::NoReplaceClass) {}

    const std::string& getOldClass() const { return *m_class; }
    void setOldClass(std::string_view name) { m_class = name; }
    const std::string& getNewClass() const { return *m_second; }
    void setNewClass(std::string_view name) { m_second = name; }

    SCReplaceClassValues getValues() const { return {*m_class, *m_second}; }
    void setValues(const SCReplaceClassValues& values);
};

struct SCCreateObjectValues {
    std::string className;
    std::string title;
    std::string location;
    std::string setupString;
    bool replace = false;
};

class SCCreateObjectAttr : public SCQuotedAttr {
public:
    explicit SCCreateObjectAttr(USHORT id = 0) : SCQuotedAttr(id, "CREATEOBJECT", SCErrorCode::NoCreateObject) {}

    const std::string& getClassName() const { return *m_className; }
    void setClassName(std::string_view name) { m_className = name; }
    const std::string& getTitle() const { return *m_title; }
    void setTitle(std::string_view title) { m_title = title; }
    const std::string& getLocation() const { return *m_location; }
    void setLocation(std::string_view location) { m_location = location; }
    const std::string& getSetupString() const { return *m_setupString; }
    void setSetupString(std::string_view setup) { m_setupString = setup; }
    bool getReplace() const { return m_replace; }
    void setReplace(bool replace) { m_replace = replace; }

    SCCreateObjectValues getValues() const { return {*m_className, *m_title, *m_location, *m_setupString, m_replace}; }
    void setValues(const SCCreateObjectValues& values);

private:
    std::optional<std::string> writeValue() const override;
    std::optional<SCErrorCode> readValue(std::string_view value, const SCReading& reading) override;

    SCField<limit::Text> m_className;
    SCField<limit::Text> m_title;
    SCField<limit::Path> m_location;
    SCField<limit::Text> m_setupString;
    bool m_replace = false;
};

/// The kind of system change that a program counts as.
enum class SCContext : USHORT { None, ConfigSys, RegisterClass, CreateObject };

struct SCExecuteValues {
    std::string program;
    SCContext context = SCContext::None;
};

class SCExecuteAttr : public SCQuotedAttr {
public:
    explicit SCExecuteAttr(USHORT id = 0) : SCQuotedAttr(id, "EXECUTE", SCErrorCode::NoText) {}

    const std::string& getProgram() const { return *m_program; }
    void setProgram(std::string_view program) { m_program = program; }
    SCContext getContext() const { return m_context; }
    /// Ignores a number that is no context.
    void setContext(SCContext context);

    SCExecuteValues getValues() const { return {*m_program, m_context}; }
    void setValues(const SCExecuteValues& values);

private:
    std::optional<std::string> writeValue() const override;
    std::optional<SCErrorCode> readValue(std::string_view value, const SCReading& reading) override;

    SCField<limit::Path> m_program;
    SCContext m_context = SCContext::None;
};

struct SCProfileValues {
    std::string profile;
    std::string application;
    std::string key;
};

/// An attribute whose value begins with profile\application\key. A profile that is a path is read back as far as its
/// first backslash, and the other parts take the rest.
class SCProfileAttr : public SCQuotedAttr {
public:
    const std::string& getProfile() const { return *m_profile; }
    void setProfile(std::string_view profile) { m_profile = profile; }
    const std::string& getApplication() const { return *m_application; }
    void setApplication(std::string_view application) { m_application = application; }
    const std::string& getKey() const { return *m_key; }
    void setKey(std::string_view key) { m_key = key; }

    SCProfileValues getValues() const { return {*m_profile, *m_application, *m_key}; }
    void setValues(const SCProfileValues& values);

protected:
    using SCQuotedAttr::SCQuotedAttr;
    std::optional<std::string> writeValue() const override;

    SCField<limit::Path> m_profile;
    SCField<limit::Text> m_application;
    SCField<limit::Text> m_key;
};

class SCClearProfileAttr : public SCProfileAttr {
public:
    explicit SCClearProfileAttr(USHORT id = 0) : SCProfileAttr(id, "CLEARPROFILE", SCErrorCode::NoClearProfile) {}

private:
    std::optional<SCErrorCode> readValue(std::string_view value, const SCReading& reading) override;
};

class SCWriteProfileAttr : public SCProfileAttr {
public:
    explicit SCWriteProfileAttr(USHORT id = 0) : SCProfileAttr(id, "WRITEPROFILE", SCErrorCode::NoWriteProfile) {}

    /// Null until one is set; until then the element writes nothing.
    PCSZ getValue() const { return m_value ? m_value->c_str() : nullptr; }
    /// Null changes nothing.
    void setValue(PCSZ value);

private:
    std::optional<std::string> writeValue() const override;
    std::optional<SCErrorCode> readValue(std::string_view value, const SCReading& reading) override;
    std::optional<SCErrorCode> readParts(std::string_view value, const SCReading& reading);

    std::optional<std::string> m_value;
};

class SCKillProcessAttr : public SCFieldAttr<limit::Path> {
public:
    explicit SCKillProcessAttr(USHORT id = 0) : SCFieldAttr(id, "KILLPROCESS", SCErrorCode::NoKillProcess) {}

    const std::string& getProcessName() const { return *m_field; }
    void setProcessName(std::string_view name) { m_field = name; }
};
