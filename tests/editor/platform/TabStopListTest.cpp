/*
 * Checks a list whose rows hold tab-separated columns. Stops are given in dialog units and turned
 * into pixels through the list's base unit, and NextStop gives the place where text continues
 * after a tab. The last test draws a row and looks for its first inked pixel, tying that
 * arithmetic to the painting.
 */
#include "editor/platform/TabStopList.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace zev::editor;

TEST(ListBoxTabs, TabsJumpToTheNextStopInDialogUnits)
{
    TabStopList list;
    const int base = list.BaseUnit();
    // Four units make one base unit: with a base of 8, 40 units are 80 pixels.
    auto px = [base](int units) { return units * base / 4; };
    ASSERT_GT(base, 0);

    list.SetTabStops({120, 40, 200}); // given out of order
    EXPECT_EQ(list.NextStop(0), px(40));
    EXPECT_EQ(list.NextStop(px(40)), px(120)); // text that reached a stop goes on to the next
    EXPECT_EQ(list.NextStop(px(130)), px(200));
    // The step counts from the last stop, 200 + 32 = 232, not from multiples of 32.
    EXPECT_EQ(list.NextStop(px(200)), px(232)); // past the last stop: every 32 units

    list.SetTabStops({50});
    // A single stop repeats at its own distance: 50, then 100.
    EXPECT_EQ(list.NextStop(px(60)), px(100));
    list.SetTabStops({});
    EXPECT_EQ(list.NextStop(1), px(32));
}

TEST(ListBoxTabs, SelectsManyRowsAndSortsWhenAsked)
{
    TabStopList list;
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::ExtendedSelection);
    list.SetSorted(true);
    for (const char* name : {"door01", "Alpha", "cockpit", "alpha2", "Zeta"})
        list.AddRow(QString::fromLatin1(name) + QStringLiteral("\tdescription"));
    std::vector<std::string> order;
    for (int i = 0; i < list.count(); ++i)
        order.push_back(list.RowText(i).section(QLatin1Char('\t'), 0, 0).toStdString());
    // Sorting ignores case; otherwise "Zeta" would come before "alpha2".
    EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "alpha2", "cockpit", "door01", "Zeta"}));

    list.SelectRow(3);
    list.SelectRow(1);
    // Selecting adds to the selection, and the rows come back in ascending order.
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{1, 3}));

    TabStopList unsorted;
    unsorted.AddRow(QStringLiteral("b"), 7);
    unsorted.AddRow(QStringLiteral("a"));
    EXPECT_EQ(unsorted.RowText(0), QStringLiteral("b"));
    EXPECT_EQ(unsorted.item(0)->data(Qt::UserRole).toInt(), 7);
}

TEST(ListBoxTabs, DrawsAColumnAtItsStop)
{
    TabStopList list;
    list.resize(400, 100);
    list.SetTabStops({100});
    list.AddRow(QStringLiteral("\tWWWW")); // all ink belongs to the second column
    list.show();
    const QImage shot = list.viewport()->grab().toImage();
    const QRect row = list.visualItemRect(list.item(0));
    const int stop = list.NextStop(0);
    int firstInk = -1;
    // Sampled near the row's right end, beyond the short text.
    const QRgb background = shot.pixel(row.right() - 2, row.center().y());
    for (int x = 0; x < shot.width() && firstInk < 0; ++x) {
        for (int y = row.top(); y <= row.bottom(); ++y) {
            if (shot.pixel(x, y) != background) {
                firstInk = x;
                break;
            }
        }
    }
    ASSERT_GE(firstInk, 0) << "nothing drawn";
    EXPECT_GE(firstInk, stop);
    // The upper limit catches text drawn well past its stop.
    EXPECT_LT(firstInk, stop + 3 * list.BaseUnit());
}
