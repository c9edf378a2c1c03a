#include "builder/script/unwritable.h"

#include "builder/script/syntax.h"
#include "rtl/helpers/text/tags.h"

#include <os2/format.h>

#include <set>
#include <tuple>

namespace {

constexpr PCSZ DoubleQuote = "a double quote";
constexpr PCSZ UnmatchedBracket = "an unmatched < or >";
constexpr PCSZ UnmatchedTag = "an unmatched < or an unmatched tag of the script";
// The installer would take either for the end of a part.
constexpr PCSZ Separator = "a | inside a part";
constexpr PCSZ PartBackslash = "a backslash inside a part";

bool hasBar(std::string_view text)
{
    return text.find('|') != text.npos;
}

// The installer splits these values at their first bars, so only the last part may hold one.
bool misreadsBar(const SCConfigSysAttr& element)
{
    return hasBar(element.getStatement());
}
bool misreadsBar(const SCRegisterClassAttr& element)
{
    return hasBar(element.getClassName());
}
bool misreadsBar(const SCReplaceClassAttr& element)
{
    return hasBar(element.getOldClass());
}
bool misreadsBar(const SCCreateObjectAttr& element)
{
    return hasBar(element.getClassName()) || hasBar(element.getTitle()) || hasBar(element.getLocation());
}
bool misreadsBar(const SCExecuteAttr& element)
{
    return element.getContext() == SCContext::None && hasBar(element.getProgram());
}
bool misreadsBar(const SCWriteProfileAttr& element)
{
    return hasBar(element.getProfile()) || hasBar(element.getApplication()) || hasBar(element.getKey());
}

template <class Attribute>
PCSZ obstacleInParts(const Attribute& attribute)
{
    if constexpr (std::derived_from<Attribute, SCIdentifierAttr>) {
        const auto hasBackslash = [](const std::string& part) { return part.find('\\') != part.npos; };
        const bool misread = hasBackslash(attribute.getVendor()) || hasBackslash(attribute.getApplication()) ||
                             hasBackslash(attribute.getPackage());
        return misread ? PartBackslash : nullptr;
    } else if constexpr (requires { misreadsBar(attribute); }) {
        return misreadsBar(attribute) ? Separator : nullptr;
    }
    return nullptr;
}

/// The installer reads a value of nothing but blanks, TABs and line breaks as none.
bool isBlank(std::string_view value)
{
    return value.find_first_not_of(" \t\r\n") == value.npos;
}

/// What the installer refuses of an attribute or element, if anything.
std::optional<std::string> missingPart(const auto& element)
{
    using Element = std::remove_cvref_t<decltype(element)>;
    if constexpr (std::same_as<Element, SCTitleAttr>) {
        if (isBlank(element.getText()))
            return "no title";
    } else if constexpr (std::same_as<Element, SCTargetAttr>) {
        if (isBlank(element.getPath()))
            return "no target path";
    } else if constexpr (std::same_as<Element, SCConfigSysAttr>) {
        // The installer takes what stands before the bar for the statement, so modifiers do not make up for it.
        if (isBlank(element.write(false)))
            return "an empty CONFIGSYS";
        if (isBlank(element.getStatement()))
            return "a CONFIGSYS without a statement";
    } else if constexpr (std::same_as<Element, SCExecuteAttr>) {
        if (isBlank(element.getProgram()))
            return "an EXECUTE without a program";
    } else if constexpr (std::same_as<Element, SCWriteProfileAttr>) {
        if (element.getValue() && element.getApplication().empty())
            return "a WRITEPROFILE without an application";
    }
    return std::nullopt;
}

/// Vendor, application and package: what the installer looks a package up by.
using PackageName = std::tuple<std::string, std::string, std::string>;

PackageName nameOf(const SCIdentifierAttr& identifier)
{
    return {identifier.getVendor(), identifier.getApplication(), identifier.getPackage()};
}

/// The installer finds a required package by its name alone, among those installed and those of its archive. A name
/// with a part left out names no package that one can count on, unless the archive has a package of that name.
std::optional<std::string> missingPart(const SCRequiresAttr& element, const std::set<PackageName>& archived)
{
    std::vector<std::string> lacks;
    if (isBlank(element.getVendor()))
        lacks.emplace_back("a vendor");
    if (isBlank(element.getApplication()))
        lacks.emplace_back("an application");
    if (isBlank(element.getPackage()))
        lacks.emplace_back("a package ID");
    if (lacks.empty() || archived.contains(nameOf(element)))
        return std::nullopt;
    if (lacks.size() == 3)
        return "an empty REQUIRES";
    return "a REQUIRES without " + (lacks.size() == 1 ? lacks[0] : lacks[0] + " and " + lacks[1]);
}

PCSZ obstacleInAttribute(const std::string& value)
{
    if (value.find('"') != value.npos)
        return DoubleQuote;
    return tags::findTagEnd('<' + value + '>', 0) == value.size() + 1 ? nullptr : UnmatchedBracket;
}

class Search {
public:
    std::vector<SCUnwritableValue> found;
    std::vector<std::string> missing;

    void visit(const SCDorvakTag& document)
    {
        const auto& head = document.getHead();
        collectNames(head.getRootGroup());
        checkText(SCTitleTag::Name, head.getTitle(), "the head", {SCHeadTag::Name, SCTitleTag::Name});
        checkText(SCMsgTag::Name, head.getMsg(), "the head", {SCHeadTag::Name, SCMsgTag::Name});
        visit(head.getRootGroup());
        document.getBody().forEachElement([this](const SCPageTag& page) { visit(page); });
        checkPages(document.getBody());
    }

private:
    std::set<PackageName> m_archived;

    void collectNames(const SCGroupTag& group)
    {
        group.forEachElement([this](const auto& member) {
            if constexpr (std::same_as<std::remove_cvref_t<decltype(member)>, SCPckTag>)
                m_archived.insert(nameOf(member.getPackageIdAttr()));
            else
                collectNames(member);
        });
    }

    std::optional<std::string> missingPartOf(const auto& element) const
    {
        if constexpr (std::same_as<std::remove_cvref_t<decltype(element)>, SCRequiresAttr>)
            return missingPart(element, m_archived);
        else
            return missingPart(element);
    }

    void visit(const SCGroupTag& group)
    {
        if (!group.getRoot())
            checkAttribute(group.getTitleAttr(), "a group");
        group.forEachElement([this](const auto& member) { visit(member); });
    }

    void visit(const SCPckTag& package)
    {
        const auto owner = "package " + std::to_string(package.getIndex());
        const auto check = [&](const auto& attribute) {
            checkAttribute(attribute, owner);
            if (const PCSZ obstacle = obstacleInParts(attribute))
                found.push_back({attribute.getAttributeName() + (" of " + owner), attribute.write(false), obstacle});
            if (const auto part = missingPartOf(attribute))
                missing.push_back(os2::format("Package %d has %s.", package.getIndex(), part->c_str()));
        };
        check(package.getPackageIdAttr());
        check(package.getTitleAttr());
        check(package.getTargetAttr());
        package.forEachElement(check);
        checkText("description", package.getDescription(), owner, {SCHeadTag::Name, SCGroupTag::Name, SCPckTag::Name});
    }

    void visit(const SCPageTag& page)
    {
        const auto owner = "page " + std::to_string(page.getIndex());
        const auto check = [&](PCSZ name, const std::string& text) {
            checkText(name, text, owner, {SCBodyTag::Name, SCPageTag::Name, name});
        };
        check(SCNextButtonTag::Name, page.getNextButton().getText());
        check(SCTextTag::Name, page.getText());
        check(SCReadmeTag::Name, page.getReadmeText());
    }

    /// The installer reads page 1, 2 and so on, each the first of its INDEX, up to the first INDEX that is missing.
    void checkPages(const SCBodyTag& body)
    {
        std::set<USHORT> indices;
        body.forEachElement([&](const SCPageTag& page) { indices.insert(page.getIndex()); });
        if (indices.empty())
            missing.push_back("Page 1 is missing; the installer begins with it.");
        USHORT shown = 0;
        while (indices.contains(shown + 1))
            ++shown;

        std::set<USHORT> seen;
        body.forEachElement([&](const SCPageTag& page) {
            const USHORT index = page.getIndex();
            if (index > shown)
                missing.push_back(
                    os2::format("Page %d is never shown, since no page has the INDEX %d.", index, shown + 1));
            else if (!seen.insert(index).second)
                missing.push_back(os2::format("Page %d is never shown, since an earlier page has its INDEX.", index));
            else
                checkShownPage(page, shown);
        });
    }

    void checkShownPage(const SCPageTag& page, USHORT shown)
    {
        const USHORT index = page.getIndex();
        if (page.getText().empty())
            missing.push_back(os2::format("Page %d has no text.", index));
        if (page.getType() == SCPageType::Readme && page.getReadmeText().empty())
            missing.push_back(os2::format("Page %d is a README page without a readme text.", index));

        // Without a text the button is not written, and the installer's Next goes to the following page.
        const SCNextButtonTag& next = page.getNextButton();
        const int target = next.getText().empty() ? index + 1 : next.getTarget();
        if (target > shown)
            missing.push_back(os2::format("The Next button of page %d leads to page %d, which the installer does not "
                                          "have; a Next button with a text and the index 0 starts the installation.",
                                          index, target));
    }

    void checkAttribute(const SCQuotedAttr& attribute, const std::string& owner)
    {
        const auto value = attribute.write(false);
        if (const PCSZ obstacle = obstacleInAttribute(value))
            found.push_back({attribute.getAttributeName() + (" of " + owner), value, obstacle});
    }

    void checkText(PCSZ name, const std::string& text, const std::string& owner, std::vector<PCSZ> enclosingTags)
    {
        enclosingTags.push_back(SCDorvakTag::Name);
        const auto readsBack = [&](PCSZ tag) {
            const auto written = syntax::block(tag, "", syntax::Layout::typed(text), true);
            return tags::findBlock(written.text(), tag).content.size() == text.size();
        };
        if (!std::ranges::all_of(enclosingTags, readsBack))
            found.push_back({name + (" of " + owner), text, UnmatchedTag});
    }
};

} // namespace

std::vector<SCUnwritableValue> findUnwritableValues(const SCDorvakTag& document)
{
    Search search;
    search.visit(document);
    return search.found;
}

std::vector<std::string> findMissingParts(const SCDorvakTag& document)
{
    Search search;
    search.visit(document);
    return search.missing;
}
