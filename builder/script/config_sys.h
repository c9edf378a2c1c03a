#pragma once

#include "builder/script/attributes.h"

/// The modifiers of a CONFIGSYS element.
namespace modifier {
constexpr USHORT Unique = 0x01;
constexpr USHORT AddRight = 0x02;
constexpr USHORT AddLeft = 0x04;
constexpr USHORT AddTop = 0x08;
constexpr USHORT AddAfter = 0x10;
constexpr USHORT AddBefore = 0x20;
constexpr USHORT RemoveLine = 0x40;
constexpr USHORT RemovePart = 0x80;

constexpr USHORT Adding = Unique | AddRight | AddLeft;
constexpr USHORT Position = AddTop | AddAfter | AddBefore;
constexpr USHORT Removing = RemoveLine | RemovePart;
} // namespace modifier

/// The modifiers that keep another from being set. The first three have other bits than above.
namespace conflict {
constexpr ULONG AddRight = 0x01;
constexpr ULONG AddLeft = 0x02;
constexpr ULONG Unique = 0x04;
constexpr ULONG RemoveLine = 0x40;
constexpr ULONG RemovePart = 0x80;
} // namespace conflict

struct SCConfigSysValues {
    std::string statement;
    USHORT modifiers = 0;
    std::string searchText;
};

class SCConfigSysAttr : public SCQuotedAttr {
public:
    explicit SCConfigSysAttr(USHORT id = 0) : SCQuotedAttr(id, "CONFIGSYS", SCErrorCode::NoConfigSys) {}

    const std::string& getStatement() const { return *m_statement; }
    void setStatement(std::string_view statement) { m_statement = statement; }
    const std::string& getSearchText() const { return *m_searchText; }
    void setSearchText(std::string_view text) { m_searchText = text; }

    // A setter returns the conflicts that made it refuse, or 0.
    bool getUnique() const { return m_modifiers & modifier::Unique; }
    ULONG setUnique(bool on) { return set(modifier::Unique, on); }
    bool getAddRight() const { return m_modifiers & modifier::AddRight; }
    ULONG setAddRight(bool on) { return set(modifier::AddRight, on); }
    bool getAddLeft() const { return m_modifiers & modifier::AddLeft; }
    ULONG setAddLeft(bool on) { return set(modifier::AddLeft, on); }
    bool getAddTop() const { return m_modifiers & modifier::AddTop; }
    ULONG setAddTop(bool on) { return set(modifier::AddTop, on); }
    bool getAddAfter() const { return m_modifiers & modifier::AddAfter; }
    ULONG setAddAfter(bool on) { return set(modifier::AddAfter, on); }
    bool getAddBefore() const { return m_modifiers & modifier::AddBefore; }
    ULONG setAddBefore(bool on) { return set(modifier::AddBefore, on); }
    bool getRemoveLine() const { return m_modifiers & modifier::RemoveLine; }
    ULONG setRemoveLine(bool on) { return set(modifier::RemoveLine, on); }
    bool getRemovePart() const { return m_modifiers & modifier::RemovePart; }
    ULONG setRemovePart(bool on) { return set(modifier::RemovePart, on); }

    SCConfigSysValues getValues() const { return {*m_statement, m_modifiers, *m_searchText}; }
    /// Of modifiers that conflict, the one with the lower bit stays.
    void setValues(const SCConfigSysValues& values);

private:
    std::optional<std::string> writeValue() const override;
    std::optional<SCErrorCode> readValue(std::string_view value, const SCReading& reading) override;
    void readModifiers(PCSZ words);
    ULONG set(USHORT bit, bool on);

    SCField<limit::Statement> m_statement;
    USHORT m_modifiers = 0;
    SCField<limit::Statement> m_searchText;
};
