#include "rtl/helpers/controls/txv_fonts.h"

#include "rtl/helpers/window/gpih.h"

namespace txv {

void FontFamily::build(HPS hps, PCSZ face, ULONG points)
{
    // Keeps every multiple that an escape can ask for within a LONG.
    constexpr ULONG LargestPoints = 1000;
    constexpr ULONG Styles[] = {0, FATTR_SEL_BOLD, FATTR_SEL_ITALIC, FATTR_SEL_BOLD | FATTR_SEL_ITALIC};

    m_points = static_cast<LONG>(std::min(points, LargestPoints));
    for (std::size_t style = 0; style < m_variants.size(); ++style) {
        Variant& variant = m_variants[style];
        if (variant.id != LCID_DEFAULT) {
            GpiSetCharSet(hps, LCID_DEFAULT);
            GpiDeleteSetId(hps, variant.id);
        }
        variant.id = gpihMatchFont(hps, m_points, TRUE, face, Styles[style], nullptr);

        // Asking the space also gives the measures of what stands in for a face that the system lacks.
        FontSelector(hps).select(variant.id, m_points);
        FONTMETRICS metrics{};
        GpiQueryFontMetrics(hps, &metrics);
        variant.lineHeight = metrics.lMaxBaselineExt;
    }
}

void FontSelector::select(LONG id, LONG points)
{
    if (m_id != id) {
        m_id = id;
        GpiSetCharSet(m_hps, id);
    }
    if (points > 0 && m_points != points) {
        m_points = points;
        gpihSetFontPointSize(m_hps, points);
    }
}

} // namespace txv
