#include "builder/script/elements.h"

#include "builder/script/syntax.h"

namespace {

using syntax::takeUntil;

constexpr PCSZ ReplaceWord = "REPLACE";
constexpr std::string_view ReplacePrefix = "REPLACE ";

constexpr std::pair<SCContext, PCSZ> ContextWords[] = {
    {SCContext::ConfigSys, "CONFIGSYS"},
    {SCContext::RegisterClass, "REGISTERCLASS"},
    {SCContext::CreateObject, "CREATEOBJECT"},
};

/// The installer skips blanks in front of a program's first word, and a blank or a bar ends that word.
constexpr std::string_view Blanks = " \t\r\n";
constexpr std::string_view WordEnds = " \t\r\n|";

/// Whether the installer would take the program's first word for a context of its own.
bool beginsWithContextWord(std::string_view program)
{
    program.remove_prefix(std::min(program.find_first_not_of(Blanks), program.size()));
    for (const auto& [context, word] : ContextWords) {
        if (!program.starts_with(word))
            continue;
        const std::string_view behind = program.substr(std::string_view(word).size());
        if (behind.empty() || WordEnds.find(behind.front()) != WordEnds.npos)
            return true;
    }
    return false;
}

/// A profile's application and key have at least one character, which may be the separator itself.
constexpr std::size_t ShortestName = 1;

template <std::size_t Limit>
void storeOrReport(SCField<Limit>& field, std::string_view part, const SCReading& reading,
                   SCErrorCode tooLong = SCErrorCode::ProfilePartTooLong)
{
    field = part;
    if (part.size() > Limit)
        reading.report(tooLong);
}

} // namespace

SCRequiresValues SCRequiresAttr::getValues() const
{
    return {getVendor(), getApplication(), getPackage(), getMajor(), getMinor(), getRevision()};
}

void SCRequiresAttr::setValues(const SCRequiresValues& values)
{
    setVendor(values.vendor);
    setApplication(values.application);
    setPackage(values.package);
    setMajor(values.major);
    setMinor(values.minor);
    setRevision(values.revision);
}

template <USHORT SecondLimit>
std::optional<std::string> SCClassAttr<SecondLimit>::writeValue() const
{
    return *m_class + '|' + *m_second;
}

template <USHORT SecondLimit>
std::optional<SCErrorCode> SCClassAttr<SecondLimit>::readValue(std::string_view value, const SCReading&)
{
    if (const auto name = takeUntil(value, '|')) {
        m_class = syntax::withoutTrailingBlanks(*name);
        m_second = syntax::withoutLeadingBlanks(value);
    }
    return std::nullopt;
}

template class SCClassAttr<limit::Path>;
template class SCClassAttr<limit::Text>;

void SCRegisterClassAttr::setValues(const SCRegisterClassValues& values)
{
    setClassName(values.className);
    setModule(values.module);
}

void SCReplaceClassAttr::setValues(const SCReplaceClassValues& values)
{
    setOldClass(values.oldClass);
    setNewClass(values.newClass);
}

void SCCreateObjectAttr::setValues(const SCCreateObjectValues& values)
{
    setClassName(values.className);
    setTitle(values.title);
    setLocation(values.location);
    setSetupString(values.setupString);
    setReplace(values.replace);
}

std::optional<std::string> SCCreateObjectAttr::writeValue() const
{
    std::string value(m_replace ? ReplacePrefix : "");
    value += *m_className + '|' + *m_title + '|' + *m_location;
    if (!getSetupString().empty())
        value += '|' + getSetupString();
    return value;
}

std::optional<SCErrorCode> SCCreateObjectAttr::readValue(std::string_view value, const SCReading&)
{
    m_replace |= syntax::hasWord(std::string(value).c_str(), ReplaceWord);
    if (value.starts_with(ReplacePrefix))
        value = syntax::withoutLeadingBlanks(value.substr(ReplacePrefix.size()));

    const auto className = takeUntil(value, '|');
    if (!className)
        return SCErrorCode::CreateObjectNoBar;
    m_className = *className;

    const auto title = takeUntil(value, '|');
    if (!title)
        return SCErrorCode::CreateObjectNoSecondBar;
    m_title = *title;

    const auto location = takeUntil(value, '|');
    m_location = location.value_or(value);
    if (location)
        m_setupString = value;
    return std::nullopt;
}

void SCExecuteAttr::setContext(SCContext context)
{
    if (context <= SCContext::CreateObject)
        m_context = context;
}

void SCExecuteAttr::setValues(const SCExecuteValues& values)
{
    setProgram(values.program);
    setContext(values.context);
}

std::optional<std::string> SCExecuteAttr::writeValue() const
{
    for (const auto& [context, word] : ContextWords)
        if (context == m_context)
            return word + ('|' + *m_program);
    // The installer takes the program from behind a bar, and that bar leaves no room for a context.
    return beginsWithContextWord(*m_program) ? '|' + *m_program : *m_program;
}

std::optional<SCErrorCode> SCExecuteAttr::readValue(std::string_view value, const SCReading&)
{
    const auto words = takeUntil(value, '|');
    if (!words) {
        m_context = SCContext::None;
        m_program = value;
        return std::nullopt;
    }
    m_program = syntax::withoutLeadingBlanks(value);
    for (const auto& [context, word] : ContextWords) {
        if (syntax::hasWord(std::string(*words).c_str(), word)) {
            m_context = context;
            break;
        }
    }
    return std::nullopt;
}

void SCProfileAttr::setValues(const SCProfileValues& values)
{
    setProfile(values.profile);
    setApplication(values.application);
    setKey(values.key);
}

std::optional<std::string> SCProfileAttr::writeValue() const
{
    return *m_profile + '\\' + *m_application + '\\' + *m_key;
}

std::optional<SCErrorCode> SCClearProfileAttr::readValue(std::string_view value, const SCReading& reading)
{
    const auto profile = takeUntil(value, '\\');
    storeOrReport(m_profile, profile.value_or(value), reading);
    if (profile) {
        if (const auto application = takeUntil(value, '\\', ShortestName))
            storeOrReport(m_application, *application, reading);
        storeOrReport(m_key, value, reading);
    }
    return std::nullopt;
}

void SCWriteProfileAttr::setValue(PCSZ value)
{
    if (value)
        m_value = value;
}

std::optional<std::string> SCWriteProfileAttr::writeValue() const
{
    if (!m_value)
        return std::nullopt;
    return *SCProfileAttr::writeValue() + '|' + *m_value;
}

std::optional<SCErrorCode> SCWriteProfileAttr::readValue(std::string_view value, const SCReading& reading)
{
    // An incomplete value is reported, but still counts as read.
    if (const auto error = readParts(value, reading))
        reading.report(*error);
    return std::nullopt;
}

std::optional<SCErrorCode> SCWriteProfileAttr::readParts(std::string_view value, const SCReading& reading)
{
    const auto profile = takeUntil(value, '\\');
    if (!profile)
        return SCErrorCode::WriteProfileNoBackslash;
    storeOrReport(m_profile, *profile, reading, SCErrorCode::WriteProfileTooLong);

    const auto application = takeUntil(value, '\\', ShortestName);
    if (!application)
        return SCErrorCode::WriteProfileNoSecondBackslash;
    storeOrReport(m_application, *application, reading);

    const auto key = takeUntil(value, '|', ShortestName);
    if (!key)
        return SCErrorCode::WriteProfileNoBar;
    storeOrReport(m_key, *key, reading);

    m_value = syntax::withoutLeadingBlanks(value);
    return std::nullopt;
}
