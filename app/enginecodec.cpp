/*
 * Looks up the codec once, on first use, and hands the same pointer to every caller.
 */
#include "app/enginecodec.h"

#include <QTextCodec>

QTextCodec *engineCodec()
{
    static QTextCodec *const codec = QTextCodec::codecForName("Windows-1252");
    return codec;
}
