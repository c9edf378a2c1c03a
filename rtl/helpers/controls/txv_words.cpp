// Splits a text into entries and measures them.

#include "rtl/helpers/controls/txv_document.h"

namespace txv {
namespace {

/// The length of the word that the text begins with, with the blanks before and behind it.
std::size_t runLength(std::string_view text)
{
    const auto isBlank = [](char c) { return c == ' '; };
    const auto endsWord = [](char c) { return c == ' ' || c == ParagraphEnd || c == LineBreak || c == EscapeByte; };
    // The word itself may be empty: "  ab  cd" gives 6, while a text that begins with a
    // ParagraphEnd, a LineBreak or an EscapeByte gives 0.
    const auto word = std::find_if_not(text.begin(), text.end(), isBlank);
    return std::find_if_not(std::find_if(word, text.end(), endsWord), text.end(), isBlank) - text.begin();
}

// One walk over a text. Escapes change the state below, which append() stamps on each new entry,
// so an escape affects only what comes behind it. The pass adds to the entries and does not clear
// them.
class WordPass {
public:
    WordPass(HPS hps, const FontFamily& proportional, const FontFamily& fixed, std::vector<Entry>& entries)
        : m_hps(hps), m_proportional(proportional), m_fixed(fixed), m_entries(entries)
    {}

    void run(std::string_view text)
    {
        // Blanks alone at the end get no entry. A word of length 0 cannot stall the loop, since
        // the end character or escape behind it is removed as well.
        while (text.find_first_not_of(' ') != text.npos) {
            takeWord(text);
            while (text.starts_with(EscapeByte)) {
                const auto escape = readEscape(text);
                // Without a readable escape there is no length to skip by, so the rest of the text
                // stays without entries.
                if (!escape)
                    return;
                apply(*escape);
                text.remove_prefix(escape->length);
            }
        }
    }

private:
    const FontFamily::Variant& variant() const { return m_family->variant(m_bold, m_italic); }

    Entry& append(std::string_view text, Code code)
    {
        return m_entries.emplace_back(Entry{.text = text,
                                            .code = code,
                                            .link = m_link,
                                            .fontId = variant().id,
                                            .points = m_points,
                                            .options = m_options});
    }

    void takeWord(std::string_view& text)
    {
        // The reference holds only until the next append(), which may move the entries.
        Entry& word = append(text.substr(0, runLength(text)), Code::None);
        measure(word);
        text.remove_prefix(word.text.size());
        // Takes one end character at most. A second one in a row becomes an empty word with an end
        // of its own, which makes an empty line.
        if (text.starts_with(ParagraphEnd) || text.starts_with(LineBreak)) {
            word.end = text.starts_with(ParagraphEnd) ? Entry::End::Paragraph : Entry::End::Line;
            text.remove_prefix(1);
        }
    }

    void measure(Entry& word)
    {
        // An empty word keeps an empty line at its height.
        if (word.text.empty() && variant().lineHeight > 0) {
            word.height = variant().lineHeight;
            return;
        }
        // The box is measured with the font selected in m_hps, so this comes first.
        m_fonts.select(word.fontId, word.points);
        RECTL box{};
        GpiQueryTextBox(m_hps, word.text, &box);
        word.width = box.xRight;
        word.height = box.height();
        // The box counts from the base line, below which y is negative: -4 makes a descender of 4.
        word.descender = -box.yBottom;
    }

    void apply(const Escape& escape)
    {
        switch (escape.code) {
        case Code::Family: setFamily(escape.number()); break;
        case Code::Bold: m_bold = escape.argument == On; break;
        case Code::Italic: m_italic = escape.argument == On; break;
        case Code::Underline: setOption(CHS_UNDERSCORE, escape.argument == On); break;
        case Code::StrikeOut: setOption(CHS_STRIKEOUT, escape.argument == On); break;
        case Code::Link: m_link = static_cast<USHORT>(escape.number(16)); break;
        // A percentage of the current family's size, rounded down: 120 percent of 12 points is 14.
        case Code::PointSize: m_points = escape.number() * m_family->points() / 100; break;
        case Code::Anchor:
        case Code::LeftMargin:
        case Code::FirstLineOffset:
        case Code::ToLeftMargin:
        case Code::Bullet:
        case Code::SpaceBefore:
        case Code::SpaceAfter:
        // These become entries of their own, unmeasured, at their place among the words.
        case Code::WordWrap: append(escape.argument, escape.code); break;
        case Code::None: break;
        }
    }

    /// The point size stays, so that fixed text matches what is around it.
    void setFamily(LONG family)
    {
        if (family == ProportionalFamily || family == FixedFamily)
            m_family = family == FixedFamily ? &m_fixed : &m_proportional;
    }

    void setOption(ULONG option, bool on) { m_options = on ? m_options | option : m_options & ~option; }

    // Members are initialised in this order: m_fonts, m_family and m_points read the ones above
    // them.
    const HPS m_hps;
    const FontFamily& m_proportional;
    const FontFamily& m_fixed;
    std::vector<Entry>& m_entries;
    FontSelector m_fonts{m_hps};

    const FontFamily* m_family = &m_proportional;
    LONG m_points = m_proportional.points();
    bool m_bold = false;
    bool m_italic = false;
    ULONG m_options = 0;
    USHORT m_link = 0;
};

} // namespace

void Document::measure()
{
    m_lines.clear();
    m_entries.clear();
    // A new WordPass for each measurement starts in the proportional family again, without bold,
    // italic or link.
    WordPass(m_hps, m_proportional, m_fixed, m_entries).run(m_text);
}

} // namespace txv
