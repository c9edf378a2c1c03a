#include "builder/script/unwritable.h"

#include "builder/script/syntax.h"
#include "rtl/helpers/text/tags.h"

namespace {

constexpr PCSZ DoubleQuote = "a double quote";
constexpr PCSZ UnmatchedBracket = "an unmatched < or >";
constexpr PCSZ UnmatchedTag = "an unmatched < or an unmatched tag of the script";

PCSZ obstacleInAttribute(const std::string& value)
{
    if (value.find('"') != value.npos)
        return DoubleQuote;
    return tags::findTagEnd('<' + value + '>', 0) == value.size() + 1 ? nullptr : UnmatchedBracket;
}

class Search {
public:
    std::vector<SCUnwritableValue> found;

    void visit(const SCDorvakTag& document)
    {
        const auto& head = document.getHead();
        checkText(SCTitleTag::Name, head.getTitle(), "the head", {SCHeadTag::Name, SCTitleTag::Name});
        checkText(SCMsgTag::Name, head.getMsg(), "the head", {SCHeadTag::Name, SCMsgTag::Name});
        visit(head.getRootGroup());
        document.getBody().forEachElement([this](const SCPageTag& page) { visit(page); });
    }

private:
    void visit(const SCGroupTag& group)
    {
        if (!group.getRoot())
            checkAttribute(group.getTitleAttr(), "a group");
        group.forEachElement([this](const auto& member) { visit(member); });
    }

    void visit(const SCPckTag& package)
    {
        const auto owner = "package " + std::to_string(package.getIndex());
        const auto check = [&](const SCQuotedAttr& attribute) { checkAttribute(attribute, owner); };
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
            return tags::findBlock(syntax::block(tag, "", text, true), tag).content.size() == text.size();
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
