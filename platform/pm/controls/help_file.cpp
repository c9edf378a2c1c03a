/*
 * Turns a help text into titled HTML panels. A line such as ".panel 12 Copying" opens a panel, and
 * the lines after it go to that panel's writer, which gathers them into paragraphs, items and
 * verbatim blocks. Lines before the first panel are dropped.
 */
#include "platform/pm/controls/help_file.h"

#include <QRegularExpression>

namespace os2::pm {
namespace {

const QString Verbatim = "    ";

QString withLinks(const QString& text)
{
    static const QRegularExpression link(R"(\{(\d+) ([^{}]+)\})");
    // Escaping has to come first, or it would spoil the inserted links; it leaves braces alone.
    // "{12 Copying files}" becomes a link to 12 that reads "Copying files".
    return text.toHtmlEscaped().replace(link, R"(<a href="\1">\2</a>)");
}

/// Gathers the lines of one panel into blocks.
class PanelWriter {
public:
    void addLine(const QString& line)
    {
        // The order of the tests matters: under an item, a line indented by four spaces continues
        // the item and is not verbatim. Its leading space separates it from the text before.
        if (line.trimmed().isEmpty())
            endBlock();
        else if (line.startsWith("# "))
            addHeading(line.mid(2));
        else if (line.startsWith("- "))
            beginBlock(Block::Item, line.mid(2));
        else if (m_block == Block::Item && line.startsWith(' '))
            m_text += line;
        else if (line.startsWith(Verbatim))
            continueBlock(Block::Verbatim, '\n', line.mid(Verbatim.size()));
        else
            continueBlock(Block::Paragraph, ' ', line);
    }

    QString finish()
    {
        endBlock();
        // endBlock() writes each item as a list of its own; adjacent lists are joined here.
        return m_html.replace("</ul><ul>", "");
    }

private:
    enum class Block { None, Paragraph, Item, Verbatim };

    void addHeading(const QString& text)
    {
        endBlock();
        m_html += "<h3>" + text.toHtmlEscaped() + "</h3>";
    }

    void beginBlock(Block block, const QString& text)
    {
        endBlock();
        m_block = block;
        m_text = text;
    }

    void continueBlock(Block block, QChar separator, const QString& text)
    {
        if (m_block == block)
            m_text += separator + text;
        else
            beginBlock(block, text);
    }

    void endBlock()
    {
        switch (m_block) {
        case Block::None: break;
        case Block::Paragraph: m_html += "<p>" + withLinks(m_text) + "</p>"; break;
        case Block::Item: m_html += "<ul><li>" + withLinks(m_text) + "</li></ul>"; break;
        // Links are not recognised in verbatim text, so braces stay as typed.
        case Block::Verbatim: m_html += "<pre>" + m_text.toHtmlEscaped() + "</pre>"; break;
        }
        m_block = Block::None;
    }

    Block m_block = Block::None;
    QString m_text;
    QString m_html;
};

} // namespace

HelpPanels parseHelpFile(std::string_view utf8)
{
    // Nine digits at most keep the number within 32 bits. A line that does not fit the pattern
    // counts as ordinary text.
    static const QRegularExpression panelLine(R"(^\.panel +(\d{1,9}) +(\S.*)$)");

    HelpPanels panels;
    std::map<ULONG, PanelWriter> writers;
    PanelWriter* writer = nullptr;
    for (const QString& line : QString::fromUtf8(utf8.data(), utf8.size()).remove('\r').split('\n')) {
        if (const auto match = panelLine.match(line); match.hasMatch()) {
            const ULONG number = match.captured(1).toUInt();
            panels[number].title = match.captured(2).trimmed();
            // A number that occurs again replaces the title but goes on with the same writer, so
            // the texts are joined.
            writer = &writers[number];
        } else if (writer)
            writer->addLine(line);
    }
    for (auto& [number, panel] : panels)
        panel.html = writers[number].finish();
    return panels;
}

} // namespace os2::pm
