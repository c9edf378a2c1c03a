// The parser of installation scripts.

#include "installer/engine/decimal.h"
#include "installer/engine/fe_archive.h"
#include "installer/engine/fe_rexx.h"
#include "installer/engine/globals.h"
#include "installer/engine/user_interface.h"
#include "rtl/helpers/heap.h"
#include "rtl/helpers/text/ascii.h"
#include "rtl/helpers/text/strh.h"

#include <os2/format.h>

namespace {

constexpr auto npos = std::string_view::npos;

template <class Value>
struct Keyword {
    std::string_view name;
    Value value;
};

// NUM is not listed, because its value carries a range; readVarPrompt handles it.
constexpr Keyword<FEVarPrompt::Type> VariableTypes[] = {
    {"ALPHA", FEVarPrompt::Alpha}, {"PATH", FEVarPrompt::Path}, {"FAIL", FEVarPrompt::Fail}};
constexpr Keyword<FEPageInfo::Type> PageTypes[] = {{"TEXT", FEPageInfo::Text},
                                                   {"README", FEPageInfo::Readme},
                                                   {"CONTAINER", FEPageInfo::Container},
                                                   {"CONFIGURE", FEPageInfo::Configure}};
constexpr Keyword<FEPageInfo::Format> ReadmeFormats[] = {
    {"PLAIN", FEPageInfo::Plain}, {"FLOW", FEPageInfo::Flow}, {"HTML", FEPageInfo::Html}};

template <class Value, std::size_t Count>
Value keywordValue(const Keyword<Value> (&keywords)[Count], std::string_view word, const FEScriptTag& tag,
                   const BSString& error)
{
    for (const auto& keyword : keywords)
        if (ascii::equalIgnoringCase(word, keyword.name))
            return keyword.value;
    // Does not return, so no value is needed for an unknown word.
    tag.reportError(error);
}

/// Numbers with a separator between them; from the first that is missing on, they are 0.
template <std::size_t Count>
std::array<ULONG, Count> readNumbers(std::string_view text, char separator)
{
    // "4.1" gives 4, 1 and 0: behind the 1 there is no separator, which ends the loop with the
    // last number still at its initial 0.
    std::array<ULONG, Count> numbers{};
    for (ULONG& number : numbers) {
        const auto taken = takeDecimal(text);
        number = taken.value_or(0);
        if (!taken || !text.starts_with(separator))
            break;
        text.remove_prefix(1);
    }
    return numbers;
}

/// Major, minor and revision.
auto readVersion(std::string_view text)
{
    // Arrays compare number by number from the left, so 1.10 counts as newer than 1.9, which a
    // comparison of texts would get wrong.
    return readNumbers<3>(text, '.');
}

BSString missingClosingTag(PCSZ name)
{
    return os2::format(R"(Missing closing tag for "<%s>" tag.)", name);
}

FEVarPrompt readVarPrompt(const FEScriptTag& tag, const BSString& description)
{
    FEVarPrompt variable{tag.required("NAME", "The VARPROMPT tag contains no NAME attribute. "), description};
    const BSString type = tag.required("TYPE", "The VARPROMPT tag contains no TYPE attribute. ");
    // Only the beginning is compared, as the range follows: "NUM(1,10)".
    if (!ascii::startsWithIgnoringCase(type, "NUM")) {
        variable.type = keywordValue(VariableTypes, type, tag, "The VARPROMPT tag has an invalid TYPE attribute. ");
        return variable;
    }

    const auto [minimum, maximum] = readNumbers<2>(heap::take(strhExtract(type.c_str(), '(', ')', nullptr)), ',');
    // Also catches a range without a second number: "NUM(5)" yields 5 and 0.
    if (maximum == 0)
        tag.reportError("The VARPROMPT tag has an invalid TYPE syntax. ");
    variable.type = FEVarPrompt::Num;
    variable.minimum = minimum;
    variable.maximum = maximum;
    return variable;
}

} // namespace

/// Reads the next block of that name and moves `rest` behind it.
std::optional<FEArchive::Block> FEArchive::readBlock(Range& rest, PCSZ name, ULONG macros) const
{
    const tags::Block found = findScriptBlock(rest.text, name);
    // Offsets in `found` count from the start of `rest`. Adding its position turns them into
    // places in the script, which error messages need: a tag at offset 20 of a range at 100 stands
    // at 120.
    const Range tag{found.tag, rest.position + found.tagOffset};
    if (found.status == tags::Status::NoClosingTag)
        reportError(tag.position, missingClosingTag(name));
    // `rest` has not been moved at this point, so a caller can still use it to say where the block
    // was expected.
    if (!found)
        return std::nullopt;

    const Range inside{found.content, rest.position + found.contentOffset};
    // Moved only after the tag and the content have been located, since both are computed from the
    // old position.
    rest = {rest.text.substr(found.next), rest.position + found.next};

    // `inside` keeps the text as the script has it, with its position; `content` starts as the
    // same text and is the part that macros change. Without flags, calls stay as written until an
    // inner block is read with them.
    Block block{{this, tag.position, tag.text}, inside, inside.text};
    if (macros & InAttributes)
        block.tag.attributes = expanded(tag, os2::format("in the <%s> attributes", name));
    if (macros & InContent)
        block.content = expanded(inside, os2::format("within the <%s>...</%s> block", name, name));
    return block;
}

std::optional<FEArchive::Block> FEArchive::firstBlock(Range range, PCSZ name, ULONG macros) const
{
    // `range` is a copy, so the caller's range does not move and can be searched again for another
    // name.
    return readBlock(range, name, macros);
}

FEArchive::Block FEArchive::requiredBlock(PCSZ name, msg::Id whenMissing) const
{
    // Searches the whole script from position 0, so the positions in the block are places in the
    // script.
    auto block = firstBlock({m_script}, name, NoMacros);
    if (!block)
        refuse(whenMissing);
    return std::move(*block);
}

BSString FEArchive::expanded(Range range, const BSString& place) const
{
    BSString text = range.text;
    BSString failedCall;
    try {
        if (G_pRexx->expandCalls(text, nullptr, &failedCall))
            return text;
    } catch (const FEFatalErrorExcpt& error) {
        // A call without end is reported at the start of the range, as the exception does not say
        // where the call stands.
        reportError(range.position, error.description);
    }

    // Results have moved the call since; one that came out of a result is not in the script at all.
    const BSString call = "=(\"" + failedCall + "\")";
    const auto offset = range.text.find(call);
    reportError(range.position + (offset == npos ? 0 : offset),
                "The REXX code " + place + " failed.\nMacro call: " + call);
}

void FEArchive::parseRootTag()
{
    // Called a second time after a translation, because that changes the script and the attributes
    // must come from the new text.
    const auto readRoot = [this] { return requiredBlock("DORVAK", msg::NoRootTag).tag; };
    FEScriptTag root = readRoot();
    m_codePage = static_cast<ULONG>(root.number("CODEPAGE").value_or(DefaultCodePage));

    const CodePageResult result = guiSwitchCodePage(m_codePage, m_script);
    if (result == CodePageResult::Translated)
        root = readRoot();
    // An unknown code page costs a warning only; the script is then read as it is.
    if (result == CodePageResult::Failed)
        dvkMessageBox(msg::Problem, msg::UnknownCodePage, MB_OK | MB_WARNING, {std::to_string(m_codePage)});

    // A script without a VERSION is accepted.
    if (const auto version = root.text("VERSION"); version && readVersion(*version) > readVersion(DorvakVersion))
        throw FEFatalErrorExcpt(msg::ScriptTooNew, {*version});
}

void FEArchive::parseHead()
{
    const Range head = requiredBlock("HEAD", msg::NoHead).inside;
    // Comes first, because the blocks read below may call these macros.
    G_pRexx->collectMacros(head.text);

    // An external archive's own MSG is ignored, and m_hasMessage is then false.
    const auto message = m_parent ? std::nullopt : firstBlock(head, "MSG", InContent);
    m_hasMessage = message.has_value();
    // A check reads on, as for an external archive.
    if (message && !m_checking) {
        dvkNoteFailure();
        guiMessageBox(dvkMessage(msg::ScriptMessageTitle), message->content, MB_OK | MB_WARNING);
        // The message ends the installation: nothing behind it in the head is read.
        throw BSCancelExcpt();
    }

    parseVarPrompts(head);
    if (const auto block = firstBlock(head, "TITLE", InContent))
        m_title = block->content;
    parsePackages(head);
    // Waits until the packages are known, since a REQUIRES value may name one further down in the
    // script.
    resolveRequires();
}

void FEArchive::parseVarPrompts(Range rest) const
{
    while (const auto block = readBlock(rest, "VARPROMPT", InContent)) {
        const FEVarPrompt variable = readVarPrompt(block->tag, block->content);
        // A later prompt of the same name replaces the earlier one. The map is global, so this
        // also holds between archives.
        G_varPrompts.insert_or_assign(variable.name, variable);
    }
}

ULONG FEArchive::parsePackages(Range head)
{
    // The script decides how deep groups nest, so they are not kept on the call stack.
    struct Level {
        // What is still to be read at this level. readBlock moves it behind a group before the
        // group's inside is entered, so no package is read twice.
        Range rest;
        // Null at the top level.
        FEArcPackageGroup* group;
    };
    std::vector<Level> levels{{head, nullptr}};

    ULONG count = 0;
    while (!levels.empty()) {
        // These refer into `levels`, and adding a level may move its elements, so neither may be
        // used after the push_back below.
        auto& [rest, group] = levels.back();
        const auto packageAt = findScriptTag(rest.text, "PCK");
        // Without another package the level is finished, and groups that follow the last package
        // are not created.
        if (packageAt == npos) {
            levels.pop_back();
        } else if (const auto groupAt = findScriptTag(rest.text.substr(0, packageAt), "GROUP"); groupAt != npos) {
            const auto block = readBlock(rest, "GROUP", NoMacros);
            if (!block)
                reportError(rest.position + groupAt, missingClosingTag("GROUP"));
            levels.push_back({block->inside, addGroup(*block, group)});
        } else {
            const auto block = readBlock(rest, "PCK", InAttributes | InContent);
            if (!block)
                reportError(rest.position + packageAt, "You have specified no information within the PCK block. ");
            addPackage(*block, group);
            // Counts the PCK blocks read, including one for which addPackage adds nothing.
            ++count;
        }
    }
    return count;
}

FEArcPackageGroup* FEArchive::addGroup(const Block& block, FEArcPackageGroup* parent)
{
    auto group = std::make_unique<FEArcPackageGroup>(this, parent, block.tag);
    // Stays valid when m_packages grows, because the list holds owning pointers and the group
    // itself does not move.
    FEArcPackageGroup* const added = group.get();
    m_packages.push_back(std::move(group));
    return added;
}

void FEArchive::addPackage(const Block& block, FEArcPackageGroup* group)
{
    const auto external = block.tag.text("EXTERNAL");
    // With EXTERNAL the header comes from the other archive, but the package is still listed and
    // owned here. When there is no such archive, the package is left out.
    if (FEArchive* const holder = external ? externalArchive(block.tag, *external) : this)
        m_packages.push_back(std::make_unique<FEArcPackagePck>(holder, group, block.content, block.tag));
}

ULONG FEArchive::parsePages()
{
    const Range body = requiredBlock("BODY", msg::NoBody).inside;
    m_pages.clear();
    LONG index = 1;
    // Pages are taken by their INDEX, not by their order in the script, and the first gap ends the
    // search. With pages 1, 2 and 4, the first two are kept and the function returns 3, one more
    // than the number of pages.
    for (; const auto block = findPage(body, index); ++index)
        m_pages.push_back(parsePage(*block, index));
    return static_cast<ULONG>(index);
}

std::optional<FEArchive::Block> FEArchive::findPage(Range rest, LONG index) const
{
    // Starts at the front of the body for each index and expands the pages it passes on the way,
    // so a page's macros may run more than once.
    while (auto block = readBlock(rest, "PAGE", InContent)) {
        const auto number = block->tag.number("INDEX");
        if (!number)
            block->tag.reportError("The <PAGE> tag contains no INDEX attribute. ");
        if (*number == index)
            return block;
    }
    return std::nullopt;
}

FEPageInfo FEArchive::parsePage(const Block& block, LONG index) const
{
    const FEScriptTag& tag = block.tag;
    // Pairs the expanded text with the position of the original, so places reported inside it are
    // exact only while no result before them has changed the length.
    const Range content{block.content, block.inside.position};

    FEPageInfo page;
    page.index = static_cast<ULONG>(index);
    const BSString type = tag.required("TYPE", "The PAGE tag contains no TYPE attribute. ");
    page.type =
        keywordValue(PageTypes, type, tag, "The PAGE tag contains an invalid TYPE attribute (\"" + type + "\"). ");

    const auto text = firstBlock(content, "TEXT", InContent);
    if (!text)
        tag.reportError(
            os2::format(R"(Every page must contain exactly one "<TEXT ...>" tag. Page %d does not.)", index));
    page.text = text->content;

    // Holds when there is no NEXTBUTTON. On page 2 the target is then 3; a button with TARGET 5
    // makes it 5, and one without a TARGET makes it NoNextButton.
    page.nextTarget = index + 1;
    if (const auto button = firstBlock(content, "NEXTBUTTON", InAttributes | InContent)) {
        if (button->content.empty())
            button->tag.reportError("The NEXTBUTTON tag has no title. ");
        page.nextTarget = button->tag.number("TARGET").value_or(FEPageInfo::NoNextButton);
        page.nextTitle = button->content;
    }

    // A README block on a page of another type is not read.
    if (page.type == FEPageInfo::Readme) {
        const auto readme = firstBlock(content, "README", InContent);
        if (!readme)
            tag.reportError(os2::format("You have specified that page %d should be a README page, "
                                        "but the <README>...</README> block is missing.",
                                        index));
        const BSString format = readme->tag.text("FORMAT").value_or("PLAIN");
        page.readmeFormat = keywordValue(ReadmeFormats, format, readme->tag,
                                         "The README tag contains an invalid FORMAT attribute (\"" + format + "\"). ");
        page.readme = readme->content;
    }
    return page;
}
