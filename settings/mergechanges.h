#pragma once

#include <QString>

#include <map>
#include <set>
#include <utility>

// Joins two sets of changes made to the same list since base: ours (this instance's list) and
// theirs (the list another instance saved meanwhile). Entries are matched by key (and, for
// repeated keys, by their rank among the entries of that key).
// - An entry ours added or changed stays as ours has it; one ours removed stays removed.
// - An entry ours left as base had it takes theirs' version, or goes when theirs removed it.
// - Entries theirs added follow ours', in theirs' order.
// Only an entry changed by both ends as ours has it.
template <class List, class KeyOf>
List mergeChanges(const List &base, const List &ours, const List &theirs, KeyOf keyOf)
{
    using Entry = typename List::value_type;
    using Key = std::pair<QString, int>;
    const auto keyed = [&](const List &list) {
        std::map<Key, const Entry *> entries;
        std::map<QString, int> ranks;
        for (const Entry &entry : list) {
            const QString key = keyOf(entry);
            entries[{key, ranks[key]++}] = &entry;
        }
        return entries;
    };
    const std::map<Key, const Entry *> baseEntries = keyed(base);
    const std::map<Key, const Entry *> theirEntries = keyed(theirs);

    List merged;
    std::set<Key> ourKeys;
    std::map<QString, int> ranks;
    for (const Entry &entry : ours) {
        const QString key = keyOf(entry);
        const Key at{key, ranks[key]++};
        ourKeys.insert(at);
        const auto was = baseEntries.find(at);
        if (was == baseEntries.end() || !(*was->second == entry)) {
            merged.push_back(entry);
            continue;
        }
        const auto now = theirEntries.find(at);
        if (now != theirEntries.end())
            merged.push_back(*now->second);
    }
    ranks.clear();
    for (const Entry &entry : theirs) {
        const QString key = keyOf(entry);
        const Key at{key, ranks[key]++};
        if (!ourKeys.count(at) && !baseEntries.count(at))
            merged.push_back(entry);
    }
    return merged;
}
