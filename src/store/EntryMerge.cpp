/*
 * Merges three versions of a password file's entries (base, theirs and ours) name by name, then
 * reconciles names that differ only in letter case. mergeEntries drives Merger in a fixed order.
 * mergeOne decides each name and defers items both sides changed to pendingApart,
 * foldGroupSpelling gives each group one spelling, and separateCaseTwins pulls out the other
 * side's names that clash with ours. Only then does keepTheirsApart store the deferred versions
 * under free names. `origin` records the side each kept entry came from, and each finding the user
 * must know of adds a report line.
 */
#include "store/EntryMerge.h"
#include "common/AsciiCase.h"

#include "store/NameRules.h"
#include "store/NodePath.h"
#include "store/PasswordFile.h"

#include <optional>
#include <set>

namespace vrx::store {

namespace {

// The longest item title; a kept-apart copy's title, suffix included, is cut to fit it.
constexpr std::size_t kTitleLength = 127;

enum class Side { Ours, Theirs };

std::string leafOf(const std::string& name) {
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string dirOf(const std::string& name) {
    const auto slash = name.rfind('/');
    // Keeps the trailing slash, so "G/a.itm" gives "G/" and a top-level name gives an empty
    // string, and joining needs no separator.
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

bool isItem(const std::string& name) {
    const auto leaf = leafOf(name);
    const std::string_view ext = kItemExtension;
    // A leaf that is only the extension is not an item; the extension matches in any letter case.
    return leaf.size() > ext.size() &&
           namesEqualIgnoringCase(std::string_view(leaf).substr(leaf.size() - ext.size()), ext);
}

// How the user knows an entry: an item by its path, a group by its marker's directory.
std::string shown(const std::string& name) {
    if (name == kUserRecordName)
        return "the account record";
    if (isItem(name))
        return name.substr(0, name.size() - std::string_view(kItemExtension).size());
    if (leafOf(name) == kGroupMarkerName)
        return "the group " + dirOf(name);
    return name;
}

const std::string* find(const EntryMap& m, const std::string& name) {
    const auto it = m.find(name);
    return it == m.end() ? nullptr : &it->second;
}

bool same(const std::string* a, const std::string* b) {
    // Two absent entries count as the same; an absent and a present one never do.
    return (a == nullptr && b == nullptr) || (a != nullptr && b != nullptr && *a == *b);
}

struct Merger {
    const MergeHooks& hooks;
    // Which side each entry in out.entries came from; the case passes decide by it.
    std::map<std::string, Side> origin;
    MergeResult out;

    void put(const std::string& name, const std::string& data, Side side) {
        out.entries[name] = data;
        origin[name] = side;
    }
    void say(std::string line) { out.report.lines.push_back(std::move(line)); }

    // Compares without letter case, as the store treats such names as one; it scans every entry.
    bool taken(const std::string& name) const {
        const auto key = asciiLower(name);
        for (const auto& [n, d] : out.entries)
            if (asciiLower(n) == key)
                return true;
        return false;
    }

    // Keeps the other writer's version of the item `name` beside this side's.
    void keepTheirsApart(const std::string& name, const std::string& data) {
        const auto leaf = leafOf(name);
        std::string stem = leaf.substr(0, leaf.size() - std::string_view(kItemExtension).size());
        for (int n = 1;; ++n) {
            // For "G/Mail.itm" the first try is "G/Mail (changed elsewhere).itm", then " (changed
            // elsewhere 2)" and so on, until a name free in any letter case turns up.
            const std::string suffix = n == 1 ? std::string(kChangedElsewhereSuffix)
                                              : " (changed elsewhere " + std::to_string(n) + ")";
            // The stem is cut so that stem plus suffix is at most kTitleLength bytes.
            std::string title =
                stem.substr(0, kTitleLength - std::min(kTitleLength, suffix.size()));
            // A cut title must still be a valid name (no trailing blank or dot before " (").
            while (!title.empty() && (title.back() == ' ' || title.back() == '.'))
                title.pop_back();
            title += suffix;
            const auto copy = dirOf(name) + title + kItemExtension;
            if (taken(copy))
                continue;
            // The copy counts as the other side's entry; without a hook its record keeps the old
            // title.
            put(copy, hooks.retitleItem ? hooks.retitleItem(data, title) : data, Side::Theirs);
            say(shown(name) + " was changed here and elsewhere; the other version is kept as " +
                shown(copy));
            return;
        }
    }

    void mergeOne(const std::string& name, const std::string* b, const std::string* t,
                  const std::string* o, std::vector<std::pair<std::string, std::string>>& apart) {
        // Their version equals ours or is unchanged from base: ours stands, and an entry missing
        // on our side stays missing.
        if (same(t, o) || same(t, b)) {
            if (o)
                put(name, *o, Side::Ours);
            return;
        }
        // Only they changed it, so their version or their removal is taken; base absent means they
        // added it, theirs absent means they removed it.
        if (same(o, b)) {
            if (t)
                put(name, *t, Side::Theirs);
            const char* what = !b ? "added " : !t ? "removed " : "changed ";
            say(std::string("taken from elsewhere: ") + what + shown(name));
            return;
        }
        // From here both sides changed the entry in different ways, and a removal on either side
        // gives way to the other side's change.
        if (!o) {
            put(name, *t, Side::Theirs);
            say(shown(name) + " was removed here but changed elsewhere; it is kept");
        } else if (!t) {
            put(name, *o, Side::Ours);
            say(shown(name) + " was removed elsewhere but changed here; it is kept");
        } else if (name == kUserRecordName && hooks.mergeAccount) {
            std::vector<std::string> both;
            // A record that has no base version is merged against an empty string.
            put(name, hooks.mergeAccount(b ? *b : std::string(), *t, *o, both), Side::Ours);
            std::string keys;
            for (const auto& k : both)
                keys += (keys.empty() ? "" : ", ") + k;
            if (!keys.empty())
                say("the account record was changed here and elsewhere; this program's " + keys +
                    " kept");
        } else if (isItem(name)) {
            // Ours keeps the name, and theirs waits in `apart` until the case passes have settled
            // the names.
            put(name, *o, Side::Ours);
            apart.emplace_back(name, *t);
        } else {
            // Any other entry, such as a group marker, keeps ours only.
            put(name, *o, Side::Ours);
            say(shown(name) + " was changed here and elsewhere; this program's version is kept");
        }
    }

    // Groups whose names differ in letter case only are one group: every entry takes the
    // spelling this side uses, else the first one met.
    void foldGroupSpelling() {
        std::map<std::string, std::string> spelling; // lower-case prefix -> spelled prefix
        // respell turns each directory prefix into the first spelling recorded for its lower-case
        // form: once "Work/" is recorded, "work/Mail.itm" becomes "Work/Mail.itm"; the leaf is
        // left as it is.
        auto respell = [&](const std::string& name) {
            std::string spelled, key;
            std::size_t pos = 0;
            for (auto slash = name.find('/'); slash != std::string::npos;
                 slash = name.find('/', pos)) {
                key += asciiLower(name.substr(pos, slash - pos + 1));
                const auto [it, fresh] =
                    spelling.emplace(key, spelled + name.substr(pos, slash - pos + 1));
                spelled = it->second;
                pos = slash + 1;
            }
            return spelled + name.substr(pos);
        };
        // Our names are recorded first, so our spellings win over theirs.
        for (const auto& [n, side] : origin)
            if (side == Side::Ours)
                respell(n);
        EntryMap entries;
        std::map<std::string, Side> origins;
        // This side's entries first, so a name the other side spells alike never pushes one
        // of them out.
        for (const Side pass : {Side::Ours, Side::Theirs})
            for (auto& [n, data] : out.entries) {
                if (origin[n] != pass)
                    continue;
                const auto spelled = respell(n);
                // Two entries landing on one name: the first one kept wins, a differing item goes
                // to pendingApart to be kept under a new name, and any other entry is dropped.
                if (const auto it = entries.find(spelled); it != entries.end()) {
                    if (it->second != data && isItem(n))
                        pendingApart.emplace_back(spelled, std::move(data));
                    continue;
                }
                entries[spelled] = std::move(data);
                origins[spelled] = pass;
            }
        out.entries = std::move(entries);
        origin = std::move(origins);
    }

    // Items of the other side whose names differ from one of this side only in letter case.
    void separateCaseTwins() {
        std::map<std::string, std::string> ours; // lower-case name -> name
        for (const auto& [n, side] : origin)
            if (side == Side::Ours)
                ours.emplace(asciiLower(n), n);
        std::vector<std::string> twins;
        for (const auto& [n, side] : origin) {
            if (side != Side::Theirs)
                continue;
            // Only a different spelling counts as a twin; an exactly equal name is already one
            // entry.
            const auto it = ours.find(asciiLower(n));
            if (it != ours.end() && it->second != n)
                twins.push_back(n);
        }
        for (const auto& n : twins) {
            std::string data = std::move(out.entries[n]);
            out.entries.erase(n);
            origin.erase(n);
            // An item twin is kept apart beside our entry, in our spelling's directory; a twin
            // that is not an item is dropped.
            if (isItem(n))
                pendingApart.emplace_back(ours[asciiLower(n)], std::move(data));
        }
    }

    // The other side's items that both sides changed or that clash with ours, each with the name
    // it is kept beside and its data.
    std::vector<std::pair<std::string, std::string>> pendingApart;
};

} // namespace

std::string MergeReport::text() const {
    if (lines.empty())
        return {};
    std::string s = "Another program changed the password file meanwhile; its changes were merged:";
    for (const auto& l : lines)
        s += "\n  " + l;
    return s;
}

MergeResult mergeEntries(const EntryMap& base, const EntryMap& theirs, const EntryMap& ours,
                         const MergeHooks& hooks) {
    // Fills hooks, origin and out in declaration order; pendingApart starts empty.
    Merger m{hooks, {}, {}, {}};
    std::set<std::string> names;
    // Every name on any side is decided exactly once, in sorted order, so mergeOne's report lines
    // follow name order.
    for (const auto* map : {&base, &theirs, &ours})
        for (const auto& [n, d] : *map)
            names.insert(n);
    for (const auto& n : names)
        m.mergeOne(n, find(base, n), find(theirs, n), find(ours, n), m.pendingApart);
    m.foldGroupSpelling();
    m.separateCaseTwins();
    // keepTheirsApart runs last, so its free-name test sees the final, case-folded names.
    for (const auto& [name, data] : m.pendingApart)
        m.keepTheirsApart(name, data);
    return std::move(m.out);
}

} // namespace vrx::store
