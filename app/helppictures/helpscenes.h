#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

class HelpFixture;
class QWidget;
class SearchTab;
class WorkWindow;

// The help pages' pictures in one language: the window over the fixture, and the settings
// window on its pages, driven as a user would. The window's translations are the language's.
class HelpScenes
{
public:
    explicit HelpScenes(const HelpFixture &fixture);
    ~HelpScenes();
    HelpScenes(const HelpScenes &) = delete;
    HelpScenes &operator=(const HelpScenes &) = delete;

    // False when the window did not finish its first scan.
    bool open();
    // The picture named by an image file of the help data ("tutorial_group_en.png" is the scene
    // "tutorial_group"), at exactly size; a null image for a name without a scene.
    QImage take(const QString &imageName, const QSize &size);

private:
    QImage groupsPage(const QSize &size);
    QImage editorsPage(const QSize &size);
    QImage searching(const QSize &size);
    QImage queryWords(const QSize &size);
    QImage keys(const QSize &size);
    QImage editing(const QSize &size);

    SearchTab *searchFor(const QString &query);
    bool showFirstHit(SearchTab *tab);
    // The current tab with the first hit of query shown, the focus in its search line and no
    // timing in view; null when the search found nothing.
    SearchTab *showFirstHitOf(const QString &query);
    void hideTimings();

    const HelpFixture &m_fixture;
    std::unique_ptr<WorkWindow> m_window;
};
