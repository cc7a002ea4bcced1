/*
 * Points file descriptor 2 at a temporary file until restore puts the saved descriptor back and
 * returns the file's contents.
 */
#include "scenario/support/stderrcapture.h"

#include "app/support/appsandbox.h"

#include <cstdio>
#include <unistd.h>

StderrCapture::StderrCapture() : m_saved(::dup(STDERR_FILENO))
{
    if (m_file.open())
        ::dup2(m_file.handle(), STDERR_FILENO);
}

QByteArray StderrCapture::restore()
{
    if (m_saved >= 0) {
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    return readWholeFile(m_file.fileName());
}
