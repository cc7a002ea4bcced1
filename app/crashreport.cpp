/*
 * Writes crashinfo.json into a CrashText as hand-assembled JSON. It holds one object per module,
 * then one per stack frame, then the signal, the addresses and fixed version fields. Each module's
 * GUID is formatted from its build-id bytes by addGuid.
 */
#include "app/crashreport.h"

namespace {

// Writes the 16 bytes unchanged and in order, two upper-case hex digits each, split into
// 8-4-4-4-12 digits: bytes 00 to 0F give {00010203-0405-0607-0809-0A0B0C0D0E0F}.
void addGuid(CrashText &text, const unsigned char *bytes)
{
    // The groups of a GUID: 4, 2, 2, 2 and 6 bytes.
    static const int kGroupEnds[] = {4, 6, 8, 10, 16};
    text.add("{");
    int at = 0;
    for (int group = 0; group < 5; ++group) {
        if (group > 0)
            text.add("-");
        for (; at < kGroupEnds[group]; ++at)
            text.addHex(bytes[at], 2);
    }
    text.add("}");
}

} // namespace

void assembleCrashReport(CrashText &text, const CrashReport &report)
{
    text.add("{\n");
    text.add("\t\"comment\" : \"Tarnel crash info file. This file only contains program-addresses and memory adress "
             "from fault. This file contains no user file contents.\",\n");
    text.add("\t\"modules\" : [\n");
    for (int i = 0; i < report.moduleCount; ++i) {
        const CrashModule &module = report.modules[i];
        text.add("\t\t{ \"base\" : ").addSigned(static_cast<int64_t>(module.base));
        // Only the part after the last slash is written, so folder names never reach the file.
        text.add(", \"name\" : \"").addJsonEscaped(crashFileName(module.path));
        text.add("\", \"guid\" : \"");
        addGuid(text, module.guid);
        // The last entry gets no comma, so the array stays valid JSON, also when it is empty.
        text.add("\" }").add(i + 1 < report.moduleCount ? ",\n" : "\n");
    }
    text.add("\t],\n");
    text.add("\t\"stack\" : [\n");
    for (int i = 0; i < report.frameCount; ++i) {
        const CrashFrame &frame = report.frames[i];
        text.add("\t\t{ \"offset\" : ").addSigned(frame.offset);
        text.add(", \"m\" : \"").addJsonEscaped(crashFileName(frame.modulePath));
        text.add("\" }").add(i + 1 < report.frameCount ? ",\n" : "\n");
    }
    text.add("\t],\n");
    text.add("\t\"exceptioncode\" : ").addUnsigned(static_cast<uint64_t>(report.signal)).add(",\n");
    text.add("\t\"exceptionaddr\" : ").addUnsigned(report.address).add(",\n");
    // This field is optional, but infoversion always follows it, so its trailing comma still gives
    // valid JSON.
    if (report.hasFaultAddress)
        text.add("\t\"exceptionsegfaultaddr\" : ").addUnsigned(report.faultAddress).add(",\n");
    text.add("\t\"tarnelversion\" : \"1.0.0.1\",\n");
    text.add("\t\"infoversion\" : 2\n");
    text.add("}\n");
}
