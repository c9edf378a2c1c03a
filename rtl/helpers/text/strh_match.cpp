/*
 * Compares a file name with a wildcard pattern in the POSIX, OS/2 or DOS style. strhMatchFileName
 * strips and compares the drives, rejects other colons and unknown styles, and gives the rest to a
 * Matcher. That object reads the pattern once from left to right, and each element turns the set
 * of reached places into the next one. The set is not reset between patterns, so a Matcher serves
 * one pattern only.
 */
#include "rtl/helpers/text/ascii.h"
#include "rtl/helpers/text/strh.h"

#include <optional>
#include <vector>

namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::string_view Separators = "/\\";

/// Follows every way of matching at once, as the set of places in the name that the pattern so far can reach. So no
/// run of wildcards takes more than the product of the two lengths.
class Matcher {
public:
    Matcher(std::string_view name, ULONG flags) : m_name(name), m_flags(flags), m_reached(name.size() + 1)
    {
        m_reached.front() = true;
    }

    bool matchesNative(std::string_view pattern);
    bool matchesPosix(std::string_view pattern);

private:
    using Place = std::size_t;

    bool has(ULONG flag) const { return m_flags & flag; }
    // NUL stands for the end of the name, so tests at the last place need no bounds check.
    char at(Place place) const { return place < m_name.size() ? m_name[place] : '\0'; }
    char fold(char character) const { return has(MatchIgnoreCase) ? ascii::upper(character) : character; }
    bool atSeparator(Place place) const { return ascii::isOneOf(at(place), Separators); }
    bool atComponentEnd(Place place) const { return !at(place) || atSeparator(place); }
    bool endsComponentWithoutPeriod(Place place) const;
    bool atHiddenPeriod(Place place) const;
    bool wildcardTakes(Place place) const;
    bool isMember(char character, std::string_view members) const;

    /// Moves on from each place where the character is taken, and keeps those where matching nothing will do.
    template <class Takes, class Stays>
    void step(Takes takes, Stays stays)
    {
        // Runs backwards so that each place still sees the old state of the one before it.
        // Forwards, a single ? could carry a place through several characters.
        for (Place place = m_name.size() + 1; place-- > 0;)
            m_reached[place] =
                (m_reached[place] && stays(place)) || (place > 0 && m_reached[place - 1] && takes(place - 1));
    }

    template <class Takes>
    void step(Takes takes)
    {
        step(takes, [](Place) { return false; });
    }

    /// Moves on over any number of characters that are taken.
    template <class Takes>
    void repeat(Takes takes)
    {
        // Runs forwards so that a place just reached carries on: from place 0 of abc, a * reaches
        // 0, 1, 2 and 3.
        for (Place place = 0; place < m_name.size(); ++place)
            if (m_reached[place] && takes(place))
                m_reached[place + 1] = true;
    }

    template <class Accepts>
    bool reached(Accepts accepts) const
    {
        for (Place place = 0; place <= m_name.size(); ++place)
            if (m_reached[place] && accepts(place))
                return true;
        return false;
    }

    void stepLiteral(char character);
    void stepNative(char character, bool isLast);
    /// These return how much of the pattern they used.
    std::size_t stepPosix(std::string_view pattern);
    std::size_t stepBracket(std::string_view pattern);

    std::string_view m_name;
    ULONG m_flags;
    std::vector<bool> m_reached;
};

bool Matcher::endsComponentWithoutPeriod(Place place) const
{
    if (!atComponentEnd(place))
        return false;
    // The last period or separator before the place decides. At the end of a.b/c that is the
    // slash, so the component c has no period.
    const auto mark = m_name.substr(0, place).find_last_of("./\\");
    return mark == npos || at(mark) != '.';
}

bool Matcher::atHiddenPeriod(Place place) const
{
    return has(MatchPeriod) && at(place) == '.' && (place == 0 || (has(MatchPathName) && at(place - 1) == '/'));
}

bool Matcher::wildcardTakes(Place place) const
{
    return !atHiddenPeriod(place) && !(has(MatchPathName) && at(place) == '/');
}

bool Matcher::isMember(char character, std::string_view members) const
{
    while (!members.empty()) {
        // A hyphen makes a range only with a character on both sides: a-cx is the range a to c and
        // then x, while in a- both stand for themselves.
        const std::size_t last = members.size() > 2 && members[1] == '-' ? 2 : 0;
        if (fold(character) >= fold(members.front()) && fold(character) <= fold(members[last]))
            return true;
        members.remove_prefix(last + 1);
    }
    return false;
}

void Matcher::stepLiteral(char character)
{
    step([&](Place place) { return fold(at(place)) == fold(character); });
}

void Matcher::stepNative(char character, bool isLast)
{
    const auto atPeriod = [&](Place place) { return at(place) == '.'; };
    const auto atPartEnd = [&](Place place) { return atComponentEnd(place) || atPeriod(place); };
    const bool isDos = (m_flags & MatchStyleMask) == MatchDos;

    switch (character) {
    case '*': return repeat([&](Place place) { return isDos ? !atPartEnd(place) : !atComponentEnd(place); });
    case '?': return step([&](Place place) { return !atPartEnd(place); }, atPartEnd);
    // A period also matches nothing at the end of a component without one. Thus *.* accepts
    // readme: the first * reaches place 6, the period stays there and the last * adds nothing.
    case '.': return step(atPeriod, [&](Place place) { return endsComponentWithoutPeriod(place); });
    case '/':
    case '\\':
        // Either separator matches the other. With MatchPathPrefix, a last separator may be
        // missing from the name, so dir/ accepts dir.
        return step([&](Place place) { return atSeparator(place); },
                    [&](Place place) { return has(MatchPathPrefix) && isLast && !at(place); });
    default: return stepLiteral(character);
    }
}

bool startsWithTwoSeparators(std::string_view path)
{
    return path.size() >= 2 && path.find_first_not_of(Separators) >= 2;
}

bool Matcher::matchesNative(std::string_view pattern)
{
    // Without this, the pattern / with MatchPathPrefix would accept //a/b after its first
    // separator.
    if (startsWithTwoSeparators(m_name) && !startsWithTwoSeparators(pattern))
        return false;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        stepNative(pattern[i], i + 1 == pattern.size());

    // With MatchPathPrefix, the rest of the name may start right behind a separator, so dir/
    // accepts dir/file; dir accepts it too, but not dirs.
    const bool betweenComponents = pattern.empty() || ascii::isOneOf(pattern.back(), Separators);
    return reached(
        [&](Place place) { return !at(place) || (has(MatchPathPrefix) && (betweenComponents || atSeparator(place))); });
}

std::size_t Matcher::stepBracket(std::string_view pattern)
{
    const bool negated = pattern.starts_with("[!") || pattern.starts_with("[^");
    const std::size_t first = negated ? 2 : 1;
    // The search starts one behind the first member, so a ] in first place is a member: []a] holds
    // ] and a. Without a closing bracket, [ stands for itself.
    const auto close = pattern.find(']', first + 1);
    if (close == npos) {
        stepLiteral('[');
        return 1;
    }
    const auto members = pattern.substr(first, close - first);
    step([&](Place place) { return wildcardTakes(place) && isMember(at(place), members) != negated; });
    return close + 1;
}

std::size_t Matcher::stepPosix(std::string_view pattern)
{
    const auto takes = [&](Place place) { return wildcardTakes(place); };
    if (pattern.front() == '[')
        return stepBracket(pattern);

    if (pattern.front() == '*') {
        // Even matching nothing is refused in front of a hidden period; otherwise *.txt would
        // accept .txt despite MatchPeriod.
        step([](Place) { return false; }, [&](Place place) { return !atHiddenPeriod(place); });
        repeat(takes);
    } else if (pattern.front() == '?') {
        step(takes);
    } else if (pattern.front() != '\\' || has(MatchNoEscape) || pattern.size() == 1) {
        stepLiteral(pattern.front());
    } else if (ascii::isOneOf(pattern[1], "*?")) {
        stepLiteral(pattern[1]);
        return 2;
    }
    return 1;
}

/// Removes a slash, plain or behind a backslash, from the front of a POSIX pattern.
bool takeSlash(std::string_view& pattern)
{
    const std::size_t length = pattern.starts_with('/') ? 1 : pattern.starts_with("\\/") ? 2 : 0;
    pattern.remove_prefix(length);
    return length > 0;
}

bool Matcher::matchesPosix(std::string_view pattern)
{
    if (m_name.starts_with("//")) {
        // Two leading slashes must be written out in the pattern; a * cannot stand for them.
        if (!takeSlash(pattern) || !takeSlash(pattern))
            return false;
        stepLiteral('/');
        stepLiteral('/');
    }
    while (!pattern.empty())
        pattern.remove_prefix(stepPosix(pattern));
    return reached([&](Place place) { return !at(place) || (has(MatchPathPrefix) && at(place) == '/'); });
}

/// Removes the drive from the front of a path and returns its letter.
std::optional<char> takeDrive(std::string_view& path, ULONG flags)
{
    if (path.size() < 2 || !ascii::isLetter(path[0]) || path[1] != ':')
        return std::nullopt;
    const char letter = path.front();
    path.remove_prefix(2);
    return flags & MatchIgnoreCase ? ascii::upper(letter) : letter;
}

} // namespace

ULONG strhMatchFileName(PCSZ pattern, PCSZ name, ULONG flags)
{
    std::string_view patternPath = pattern;
    std::string_view namePath = name;
    // Both drives are removed before the test for colons, which would otherwise reject C: as an
    // error. Two paths without a drive compare equal here; a drive against none differs.
    if (takeDrive(patternPath, flags) != takeDrive(namePath, flags))
        return NameDiffers;
    const ULONG style = flags & MatchStyleMask;
    if (ascii::isOneOf(':', patternPath) || ascii::isOneOf(':', namePath) || style > MatchDos)
        return NameMatchError;

    Matcher matcher(namePath, flags);
    const bool matches = style == MatchPosix ? matcher.matchesPosix(patternPath) : matcher.matchesNative(patternPath);
    return matches ? NameMatches : NameDiffers;
}

BOOL strhMatchesFileName(PCSZ pattern, PCSZ name)
{
    return strhMatchFileName(pattern, name, MatchOs2 | MatchIgnoreCase) == NameMatches;
}
