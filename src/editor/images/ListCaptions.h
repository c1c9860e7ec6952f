#pragma once
// Column captions above a tab-stop list: each caption starts where its column does, so they move
// with the list's font. The widget is as wide as the last caption needs.
#include <QWidget>

#include <vector>

class QLabel;

namespace zev::editor {

class TabStopList;

class ListCaptions : public QWidget {
    Q_OBJECT
public:
    struct CaptionSpec {
        QString Text;
        int Stop; // dialog units
    };
    ListCaptions(const TabStopList& list, std::vector<CaptionSpec> captions, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    QLabel* Caption(int i) const { return Labels[static_cast<std::size_t>(i)]; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const TabStopList& List;
    std::vector<CaptionSpec> Captions;
    std::vector<QLabel*> Labels;
    int Left() const;
    void Place();
};

} // namespace zev::editor
