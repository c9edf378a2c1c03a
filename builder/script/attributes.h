/*
 * Holds the values of single attributes and turns them into script text and back. Each class pairs
 * write, which can leave out the name, with parse, which searches a text and stores what it finds.
 * Where the value has a name, a successful parse returns the position behind it; flag words have
 * none, so their classes return the given text. Quoted attributes derive from SCQuotedAttr, which
 * does the searching and quoting and asks two private virtual functions for the value.
 */
#pragma once
/// The attributes that a tag has once.

#include "builder/script/object.h"
#include "builder/script/parse_errors.h"

#include <optional>

/// An attribute of the form NAME="value".
class SCQuotedAttr : public SCObject {
public:
    PCSZ getAttributeName() const { return m_name; }
    std::string write(bool withName) const;
    // `errors` and `callerNumber` are put into an SCReading, through which errors are reported.
    // After an error, the result is what its `fail` returns.
    PCSZ parse(PCSZ text, SCParseErrors* errors = nullptr, ULONG callerNumber = 0);

protected:
    // `name` is kept as a pointer and must outlive the object; the classes below pass literals.
    // `missing` is the error for a text without this attribute.
    SCQuotedAttr(USHORT id, PCSZ name, SCErrorCode missing) : SCObject(id), m_name(name), m_missing(missing) {}
    // Protected, so that code outside the hierarchy cannot delete an object through a pointer to
    // this class.
    virtual ~SCQuotedAttr() = default;

private:
    /// Without a value, not even the name is written.
    virtual std::optional<std::string> writeValue() const = 0;
    /// Returns the error that ends the reading, if there is one.
    virtual std::optional<SCErrorCode> readValue(std::string_view value, const SCReading& reading) = 0;

    PCSZ m_name;
    SCErrorCode m_missing;
};

/// One whose value is a single field.
template <USHORT Limit>
class SCFieldAttr : public SCQuotedAttr {
protected:
    using SCQuotedAttr::SCQuotedAttr;
    SCField<Limit> m_field;

private:
    // Gives a value even for an empty field, so write does not leave the attribute out.
    std::optional<std::string> writeValue() const override { return *m_field; }
    // Accepts whatever stands between the quotes, so a missing attribute is the one error that
    // remains.
    std::optional<SCErrorCode> readValue(std::string_view value, const SCReading&) override
    {
        m_field = value;
        return std::nullopt;
    }
};

class SCTitleAttr : public SCFieldAttr<limit::Title> {
public:
    explicit SCTitleAttr(USHORT id = 0) : SCFieldAttr(id, "TITLE", SCErrorCode::NoText) {}

    const std::string& getText() const { return *m_field; }
    void setText(std::string_view text) { m_field = text; }
};

class SCTargetAttr : public SCFieldAttr<limit::Text> {
public:
    // A missing target gives the same error code as a missing title, so the code alone does not
    // tell them apart.
    explicit SCTargetAttr(USHORT id = 0) : SCFieldAttr(id, "TARGET", SCErrorCode::NoText) {}

    const std::string& getPath() const { return *m_field; }
    void setPath(std::string_view path) { m_field = path; }
};

/// One whose value is vendor\application\package\major\minor\revision.
class SCIdentifierAttr : public SCQuotedAttr {
public:
    const std::string& getVendor() const { return *m_vendor; }
    // Must hold no backslash, since that separates the parts: a vendor `A\B` would be read back as
    // vendor `A` and application `B`. The same goes for application and package.
    void setVendor(std::string_view vendor) { m_vendor = vendor; }
    const std::string& getApplication() const { return *m_application; }
    void setApplication(std::string_view application) { m_application = application; }
    const std::string& getPackage() const { return *m_package; }
    void setPackage(std::string_view package) { m_package = package; }
    USHORT getMajor() const { return m_major; }
    void setMajor(USHORT major) { m_major = major; }
    USHORT getMinor() const { return m_minor; }
    void setMinor(USHORT minor) { m_minor = minor; }
    USHORT getRevision() const { return m_revision; }
    void setRevision(USHORT revision) { m_revision = revision; }

protected:
    using SCQuotedAttr::SCQuotedAttr;
    /// Stores the parts up to the first backslash that is missing.
    std::optional<SCErrorCode> readValue(std::string_view value, const SCReading& reading) override;

private:
    std::optional<std::string> writeValue() const override;

    SCField<limit::Vendor> m_vendor;
    SCField<limit::Application> m_application;
    SCField<limit::Package> m_package;
    // These three are numbers, so text behind a part's leading digits is not kept and will not be
    // written again.
    USHORT m_major = 0;
    USHORT m_minor = 0;
    USHORT m_revision = 0;
};

// Takes whatever parts the text has and reports no error except a missing PACKAGEID.
class SCPackageIdAttr : public SCIdentifierAttr {
public:
    explicit SCPackageIdAttr(USHORT id = 0) : SCIdentifierAttr(id, "PACKAGEID", SCErrorCode::NoPackageId) {}

private:
    // Calls the base's version, which is therefore protected and not private.
    std::optional<SCErrorCode> readValue(std::string_view value, const SCReading& reading) override;
};

// Unlike the optional attributes further down, this one reports an error when it is missing; the
// number then stays as it was.
class SCIndexAttr : public SCObject {
public:
    using SCObject::SCObject;

    USHORT getIndex() const { return m_index; }
    void setIndex(USHORT index) { m_index = index; }

    std::string write(bool withName) const;
    PCSZ parse(PCSZ text, SCParseErrors* errors = nullptr, ULONG callerNumber = 0);

private:
    USHORT m_index = 0;
};

/// The flag words of a package.
class SCKeywords : public SCObject {
public:
    // Each flag is a bit of its own, so they can be joined in one mask. A new flag also needs a
    // place in setMask and a word in the table that write and parse go through.
    static constexpr ULONG Base = 1;
    static constexpr ULONG Fixed = 2;
    static constexpr ULONG Select = 4;
    static constexpr ULONG NoDeselect = 8;

    using SCObject::SCObject;

    ULONG getMask() const { return m_mask; }
    // Drops bits that belong to no flag: 31 becomes 15.
    void setMask(ULONG mask) { m_mask = mask & (Base | Fixed | Select | NoDeselect); }
    // On a mask of 1, set(Select, true) gives 5, and set(Base, false) gives 0. `flag` may also
    // join several flags.
    void set(ULONG flag, bool on) { setMask(on ? m_mask | flag : m_mask & ~flag); }

    bool getBase() const { return m_mask & Base; }
    void setBase(bool on) { set(Base, on); }
    bool getFixed() const { return m_mask & Fixed; }
    void setFixed(bool on) { set(Fixed, on); }
    bool getSelect() const { return m_mask & Select; }
    void setSelect(bool on) { set(Select, on); }
    bool getNoDeselect() const { return m_mask & NoDeselect; }
    void setNoDeselect(bool on) { set(NoDeselect, on); }

    /// The words have no name, so both forms are the same.
    std::string write(bool withName, bool lineBreaks = false) const;
    /// The words may stand anywhere; returns `text` itself when there is one.
    PCSZ parse(PCSZ text, SCParseErrors* errors = nullptr, ULONG callerNumber = 0);

private:
    ULONG m_mask = 0;
};

// The attributes below are optional, so their readers know no errors.

class SCExpandedAttr : public SCObject {
public:
    using SCObject::SCObject;

    bool getExpanded() const { return m_expanded; }
    void setExpanded(bool expanded) { m_expanded = expanded; }

    std::string write(bool withName) const;
    /// Returns `text` itself.
    PCSZ parse(PCSZ text);

private:
    // Reading a text without the word sets this back to false.
    bool m_expanded = false;
};

// Both numbers start at 0, so a version that was not set is not written, while 0.1 is.
class SCVersionAttr : public SCObject {
public:
    using SCObject::SCObject;

    USHORT getMajor() const { return m_major; }
    void setMajor(USHORT major) { m_major = major; }
    USHORT getMinor() const { return m_minor; }
    void setMinor(USHORT minor) { m_minor = minor; }

    /// Nothing for version 0.0.
    std::string write(bool withName) const;
    // Returns null when there is no VERSION. A value without a leading number changes neither part
    // but still counts as found.
    PCSZ parse(PCSZ text);

private:
    USHORT m_major = 0;
    USHORT m_minor = 0;
};

/// The oldest system that an archive is meant for.
enum class SCOs : USHORT { Os2_2x, Os2_3x, Os2_4x };

class SCOsAttr : public SCObject {
public:
    using SCObject::SCObject;

    SCOs getOs() const { return m_os; }
    void setOs(SCOs os) { m_os = os; }

    std::string write(bool withName) const;
    // Returns null when there is no OS in the text.
    PCSZ parse(PCSZ text);

private:
    // Remains in force when a text has no OS or an unknown word for it.
    SCOs m_os = SCOs::Os2_2x;
};

class SCCodepageAttr : public SCObject {
public:
    using SCObject::SCObject;

    USHORT getCodepage() const { return m_codepage; }
    void setCodepage(USHORT codepage) { m_codepage = codepage; }

    /// Nothing for code page 0.
    std::string write(bool withName) const;
    // Returns null when there is no CODEPAGE, and keeps the number that was set.
    PCSZ parse(PCSZ text);

private:
    USHORT m_codepage = 0;
};
