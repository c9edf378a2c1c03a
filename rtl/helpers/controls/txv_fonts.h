#pragma once
/// The fonts of a text view.

#include <os2/fonts.h>

#include <array>
#include <optional>

namespace txv {

/// A face in its four styles, as logical fonts of one presentation space. Until it is built, it is the space's
/// default font and has no size.
class FontFamily {
public:
    struct Variant {
        LONG id = LCID_DEFAULT;
        LONG lineHeight = 0;
    };

    void build(HPS hps, PCSZ face, ULONG points);

    LONG points() const { return m_points; }
    const Variant& variant(bool bold, bool italic) const { return m_variants[(bold ? 1 : 0) + (italic ? 2 : 0)]; }

private:
    LONG m_points = 0;
    std::array<Variant, 4> m_variants;
};

/// Changes the font of a presentation space only when it differs from the one before.
class FontSelector {
public:
    explicit FontSelector(HPS hps) : m_hps(hps) {}

    /// A size of 0 leaves the size as it is.
    void select(LONG id, LONG points);

private:
    HPS m_hps;
    std::optional<LONG> m_id;
    std::optional<LONG> m_points;
};

} // namespace txv
