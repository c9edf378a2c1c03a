#pragma once
/// Composes the text of a text view from what an HTML document holds: characters, white space, blocks and lists.

#include "rtl/helpers/controls/txv_escapes.h"

#include <vector>

namespace txv {

class Writer {
public:
    enum class ListType { Unordered, Ordered, Definitions };

    /// Writes a byte as it is, behind the paragraph break that may be due. EscapeByte becomes a blank.
    void character(char c);
    /// A blank for an EscapeByte of the document, which leaves the white space and the paragraphs as they are.
    void strayEscapeByte() { m_text += ' '; }
    /// For a blank, tab, CR or LF. Outside preformatted text, a run of them is one blank.
    void whiteSpace(char c);
    void lineBreak();
    /// The break is written before the next character, so that any number of these make one.
    void endParagraph() { m_paragraphDue = true; }

    void escape(Code code, std::string_view argument = {});
    void setFamily(LONG family);
    void beginHeading(LONG percent);
    void endHeading();
    void anchor(std::string name);

    bool isPreformatted() const { return m_preformatted; }
    void beginPreformatted();
    void endPreformatted();

    void beginList(ListType type);
    void endList();
    void beginItem();
    void beginTerm();
    void beginDefinition();
    void endDefinitions();

    std::string finish();

private:
    struct List {
        ListType type;
        ULONG nextNumber = 1;
    };

    void newParagraph();
    void indent(LONG hanging);

    std::string m_text;
    /// The innermost is the last.
    std::vector<List> m_lists;
    std::size_t m_unorderedLists = 0;
    bool m_afterWhiteSpace = true;
    bool m_paragraphDue = false;
    /// Preformatted text has ended, with a paragraph break of its own.
    bool m_afterPreformatted = false;
    bool m_preformatted = false;
    bool m_inTerm = false;
};

} // namespace txv
