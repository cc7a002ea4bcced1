#pragma once
#include "settings/support/modal_answerer.h"

#include <QMessageBox>
#include <QStringList>

// A step that records the box's title in titles and answers it with button.
ModalAnswerer::Step answerBox(QStringList &titles, QMessageBox::StandardButton button = QMessageBox::Ok);
