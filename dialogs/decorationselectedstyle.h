#pragma once

#include <QProxyStyle>

// The application's style, except that an item view's selection also covers the row's icon.
class DecorationSelectedStyle : public QProxyStyle
{
public:
    DecorationSelectedStyle();
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};

// The editor list of the external editors page.
class CustomStyleForEditors : public DecorationSelectedStyle
{
};

// The template list of the argument editor.
class CustomStyleForArgs : public DecorationSelectedStyle
{
};
