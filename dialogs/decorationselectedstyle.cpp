#include "dialogs/decorationselectedstyle.h"

#include <QApplication>
#include <QStyleFactory>

// A proxy owns its base, so it gets its own instance of the application's style.
DecorationSelectedStyle::DecorationSelectedStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->objectName()))
{
}

int DecorationSelectedStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                       QStyleHintReturn *returnData) const
{
    if (hint == SH_ItemView_ShowDecorationSelected)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
