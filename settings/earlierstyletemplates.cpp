/*
 * Recognises style-sheet templates that are still exactly as installed by comparing the SHA-256
 * digest of their bytes with a fixed list of digests. The raw bytes are hashed, so any change,
 * even to line endings or a trailing newline, gives a different digest and the template counts as
 * edited. The list is searched from start to end and its order does not matter. Adding a digest to
 * the list makes unedited copies of that text count as replaceable.
 */
#include "settings/earlierstyletemplates.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <algorithm>
#include <iterator>

namespace {

// SHA-256 of every style-sheet template an earlier version installed. When a template changes,
// the hash of the text it replaces is added here, so that users who never edited it get the new
// one.
const char *const kEarlierTemplates[] = {
    "03f61ad180b4805b2c6c8cceb678ea436d0f4de591eaae8eb1f73f117c468f44",
    "066ce3c25ea7425196ff57bbac7037ffce90ee5a836178455317bc8b1e4e16b3",
    "098a24cca0906c655afd0de66eed1026a986612926ae735454cc4aba5afec3b0",
    "1d5e85cb5fa5de39221225d605478a890632758549e5a2242069f45960176538",
    "204e366ce215df0c930eaeec8f30dd94524ba7af7ab0fe7520777ce3e0e38806",
    "2d556629f82c6739f2ed122ed0cca6b77203d244017346e05d2dbd92703bb83b",
    "35ccabd0a076b8a920b2f85272f8f452341d6f4d5ad3897b720ff978cf8b4f86",
    "3622dcbe5bd7e9aff75b1e95ff6b0fb65972a2b8aedab2443a769116f22f83ee",
    "36611c6d2e85499f49a32148622a294c49cd80aa4c5f795d598f37b21f5656d9",
    "37c505e7b6479c658630a519398b6f1b9621f7fd2e58e2d45be13cecf36fdb5d",
    "40d80881178c482727c3961ba7d88d7561ee5821c514644393cd6372254192e6",
    "45bce01e6b87d1b9d49ac1b6a2bb20fa689981445315873afca7ee0b982c0ee8",
    "513e4f4895188855a0aa8e819bfbda99e0f14c5d352232806ab6f650b8a1999d",
    "6d1eaff5a37027b13759d6b122cf014167d2a3e2f51c384e1c7347c678828291",
    "80a501be95d581dc72e0de5b4df97fa303ad62de33d62002b7efe1fe4bde053f",
    "a6cdcd6cb97dd127f5289b14e576f3b3dde73ab6becdf971e7b3d0e4f2cadeee",
    "a84e945c46b5d459ab88be7262854209066457d169af7275655490dae3add888",
    "c42766d617ddcd34a5e09e5e0e18199eb01cd49a0682e9e2f3440c3d29be58f9",
    "c73202dc1fe8b61f4da7363943fe643587ff466d8d1a3cd4b166f0a2021236ea",
    "cfdb736e403c0d7a02094255107c0382e08a2a22776442ec3bb771540297cdbf",
    "dc3ffacd699c955ba499f6b2dbac86adeb478967349f35b8a51d7228a2097c32",
    "ee770e7cff0806506b1df79d3c9e57ae6ea2465040b9ba0dfa6c78b4204e48a0",
};

} // namespace

bool isEarlierStyleTemplate(const QByteArray &content)
{
    // toHex produces 64 lowercase hex characters, and the comparison below is exact, so each
    // listed digest must also be lowercase.
    const QByteArray hash = QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
    // The QByteArray is compared with each C string byte by byte up to its terminator, and any_of
    // stops at the first match.
    return std::any_of(std::begin(kEarlierTemplates), std::end(kEarlierTemplates),
                       [&hash](const char *earlier) { return hash == earlier; });
}
