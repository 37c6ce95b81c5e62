// Tables: rows, typed cells and their ranges, column widths, the active cell, and the
// commit rules of edits made by the user with real keys.

#include "PlatformTestSupport.h"

#include <climits>

#include "platform/testing/TestResponder.h"
#include "support/ControlValues.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <string>
#include <vector>

namespace {

constexpr int kTable = 5;  // columns: 1 int, 2 double, 3 double, 4 text

class TableTest : public LoadedPanelTest {
protected:
    TableTest() : LoadedPanelTest(5) {}
    QTableView *Widget() { return static_cast<QTableView *>(CtrlWidgetForTesting(panel, kTable)); }
    // What the view shows in the cell (row and column from 0).
    QString ShownText(int row, int column)
    {
        return Widget()->model()->index(row, column).data().toString();
    }
    int ShownRows() { return Widget()->model()->rowCount(); }
    // Rows as the waypoint list makes them: the flag, two numbers, the label.
    void Rows(int n)
    {
        for (int i = 1; i <= n; ++i) {
            ASSERT_EQ(InsertTableRows(panel, kTable, i, 1, VAL_USE_MASTER_CELL_TYPE), 0);
            ASSERT_EQ(SetTableCellVal(panel, kTable, MakePoint(1, i), 1), 0);
            ASSERT_EQ(SetTableCellRangeAttribute(panel, kTable, MakeRect(i, 2, 1, 2),
                                                 ATTR_CELL_TYPE, VAL_CELL_NUMERIC),
                      0);
            for (int col : {2, 3}) {
                const Rect cell = MakeRect(i, col, 1, 1);
                ASSERT_EQ(
                    SetTableCellRangeAttribute(panel, kTable, cell, ATTR_DATA_TYPE, VAL_DOUBLE), 0);
                ASSERT_EQ(SetTableCellRangeAttribute(panel, kTable, cell, ATTR_PRECISION, 4), 0);
                ASSERT_EQ(SetTableCellRangeAttribute(panel, kTable, cell, ATTR_MIN_VALUE, -90.0),
                          0);
                ASSERT_EQ(SetTableCellRangeAttribute(panel, kTable, cell, ATTR_MAX_VALUE, 90.0), 0);
                ASSERT_EQ(
                    SetTableCellRangeAttribute(panel, kTable, cell, ATTR_CHECK_RANGE, VAL_COERCE),
                    0);
                ASSERT_EQ(SetTableCellRangeAttribute(panel, kTable, cell, ATTR_CTRL_VAL, 10.0 * i),
                          0);
            }
            ASSERT_EQ(
                SetTableCellVal(panel, kTable, MakePoint(4, i), "WayPoint00" + std::to_string(i)),
                0);
        }
    }
    // Types the text into the cell as a user does: select it, F2, replace, Enter.
    void Type(int column, int row, const QString &text)
    {
        ASSERT_EQ(SetActiveTableCell(panel, kTable, MakePoint(column, row)), 0);
        Widget()->setFocus();
        QTest::keyClick(Widget(), Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "no cell editor opened";
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        Settle();
    }
    // The editor hands its text over on a posted event, and the commit follows on another.
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            ProcessSystemEvents();
    }
    std::vector<Recorded> Commits() { return Rec().Of('c', EVENT_COMMIT); }
    double Number(int column, int row)
    {
        return TableCellVal<double>(panel, kTable, MakePoint(column, row));
    }
    std::string Text(int column, int row)
    {
        return TableCellVal<std::string>(panel, kTable, MakePoint(column, row));
    }
};

TEST_F(TableTest, RowsComeAndGoByNumber)
{
    Rows(2);
    int rows = 0;
    GetNumTableRows(panel, kTable, &rows);
    EXPECT_EQ(rows, 2);
    int columns = 0;
    ASSERT_EQ(GetNumTableColumns(panel, kTable, &columns), 0);
    EXPECT_EQ(columns, 4);
    // At the end (-1), then before row 1.
    ASSERT_EQ(InsertTableRows(panel, kTable, -1, 1, VAL_USE_MASTER_CELL_TYPE), 0);
    ASSERT_EQ(InsertTableRows(panel, kTable, 1, 2, VAL_USE_MASTER_CELL_TYPE), 0);
    GetNumTableRows(panel, kTable, &rows);
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(Text(4, 3), "WayPoint001");
    EXPECT_EQ(Text(4, 5), "");  // a fresh row has the columns' kinds: text in column 4
    EXPECT_EQ(ShownRows(), 5);
    EXPECT_EQ(InsertTableRows(panel, kTable, 7, 1, VAL_USE_MASTER_CELL_TYPE), UIEIndexOutOfRange);
    ASSERT_EQ(DeleteTableRows(panel, kTable, 1, 2), 0);
    EXPECT_EQ(Text(4, 1), "WayPoint001");
    EXPECT_EQ(DeleteTableRows(panel, kTable, 4, 1), UIEIndexOutOfRange);
    // A count past the last row deletes to the last row, however large it is.
    ASSERT_EQ(DeleteTableRows(panel, kTable, 2, INT_MAX), 0);
    GetNumTableRows(panel, kTable, &rows);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(ShownRows(), 1);
    EXPECT_EQ(Text(4, 1), "WayPoint001");
    ASSERT_EQ(DeleteTableRows(panel, kTable, 1, -1), 0);
    GetNumTableRows(panel, kTable, &rows);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(ShownRows(), 0);
    EXPECT_EQ(DeleteTableRows(panel, kTable, 1, -1), 0);  // all rows of an empty table
    EXPECT_EQ(GetTableCellVal(panel, kTable, MakePoint(1, 1), &rows), UIEIndexOutOfRange);
}

TEST_F(TableTest, CellsKeepTheirTypeRangeAndPrecision)
{
    Rows(1);
    EXPECT_EQ(Number(2, 1), 10.0);
    EXPECT_EQ(ShownText(0, 1), QStringLiteral("10.0000"));
    int type = -1, check = -1;
    double max = 0;
    GetTableCellAttribute(panel, kTable, MakePoint(3, 1), ATTR_DATA_TYPE, &type);
    GetTableCellAttribute(panel, kTable, MakePoint(3, 1), ATTR_MAX_VALUE, &max);
    GetTableCellAttribute(panel, kTable, MakePoint(3, 1), ATTR_CHECK_RANGE, &check);
    EXPECT_EQ(type, VAL_DOUBLE);
    EXPECT_EQ(max, 90.0);
    EXPECT_EQ(check, VAL_COERCE);
    // Pixel cells: whole numbers in 0..width.
    const Rect pixels = MakeRect(1, 2, 1, 2);
    ASSERT_EQ(SetTableCellRangeAttribute(panel, kTable, pixels, ATTR_DATA_TYPE, VAL_INTEGER), 0);
    ASSERT_EQ(SetTableCellRangeAttribute(panel, kTable, pixels, ATTR_MIN_VALUE, 0), 0);
    ASSERT_EQ(SetTableCellRangeAttribute(panel, kTable, pixels, ATTR_MAX_VALUE, 640), 0);
    ASSERT_EQ(SetTableCellVal(panel, kTable, MakePoint(2, 1), 700), 0);  // coerced into the range
    EXPECT_EQ(Number(2, 1), 640.0);
    EXPECT_EQ(ShownText(0, 1), QStringLiteral("640"));
    // An image wider than the int range: the bound is the int range's end, not a wrapped number.
    ASSERT_EQ(SetTableCellAttribute(panel, kTable, MakePoint(3, 1), ATTR_MAX_VALUE, 4000000000u),
              0);
    double max3 = 0;
    GetTableCellAttribute(panel, kTable, MakePoint(3, 1), ATTR_MAX_VALUE, &max3);
    EXPECT_EQ(max3, 2147483647.0);
    ASSERT_EQ(SetTableCellVal(panel, kTable, MakePoint(3, 1), -5), 0);
    EXPECT_EQ(Number(3, 1), 0.0);
    // Wrong kinds and ranges outside the table are refused, and a refused range changes no cell.
    EXPECT_EQ(SetTableCellVal(panel, kTable, MakePoint(4, 1), 5), UIEWrongType);
    EXPECT_EQ(SetTableCellVal(panel, kTable, MakePoint(2, 1), "5"), UIEWrongType);
    // Columns 3 and 4: the text cell takes no minimum, so the number cell keeps its own.
    EXPECT_EQ(SetTableCellRangeAttribute(panel, kTable, MakeRect(1, 3, 1, 2), ATTR_MIN_VALUE, 5.0),
              UIEWrongType);
    double min = 0;
    GetTableCellAttribute(panel, kTable, MakePoint(3, 1), ATTR_MIN_VALUE, &min);
    EXPECT_EQ(min, 0.0);
    EXPECT_EQ(SetTableCellRangeAttribute(panel, kTable, MakeRect(1, 3, 2, 1), ATTR_PRECISION, 1),
              UIEIndexOutOfRange);
    EXPECT_EQ(SetTableCellRangeAttribute(panel, kTable, MakeRect(1, 1, INT_MAX, INT_MAX),
                                         ATTR_PRECISION, 1),
              UIEIndexOutOfRange);  // a range whose far corner lies beyond the int range
    EXPECT_EQ(SetTableCellRangeAttribute(panel, kTable, MakeRect(1, 1, 1, 2), ATTR_CTRL_VAL, "x"),
              UIEWrongType);
    EXPECT_EQ(Number(1, 1), 1.0);
    EXPECT_EQ(
        SetTableCellRangeAttribute(panel, kTable, MakeRect(1, 2, 1, 1), ATTR_DATA_TYPE, VAL_STRING),
        UIEBadAttributeValue);
    // Texts are cut at 254 characters.
    ASSERT_EQ(SetTableCellVal(panel, kTable, MakePoint(4, 1), std::string(300, 'w')), 0);
    EXPECT_EQ(Text(4, 1).size(), 254u);
}

TEST_F(TableTest, ColumnWidthsAndTheActiveCell)
{
    Rows(3);
    int width = 0;
    ASSERT_EQ(GetTableColumnAttribute(panel, kTable, 1, ATTR_COLUMN_ACTUAL_WIDTH, &width), 0);
    EXPECT_EQ(width, 56);
    ASSERT_EQ(SetTableColumnAttribute(panel, kTable, 4, ATTR_COLUMN_WIDTH, 77), 0);
    GetTableColumnAttribute(panel, kTable, 4, ATTR_COLUMN_ACTUAL_WIDTH, &width);
    EXPECT_EQ(width, 77);
    EXPECT_EQ(Widget()->columnWidth(3), 77);
    EXPECT_EQ(SetTableColumnAttribute(panel, kTable, 4, ATTR_COLUMN_ACTUAL_WIDTH, 60),
              UIEBadAttributeValue);
    EXPECT_EQ(SetTableColumnAttribute(panel, kTable, 5, ATTR_COLUMN_WIDTH, 60), UIEIndexOutOfRange);
    ASSERT_EQ(SetActiveTableCell(panel, kTable, MakePoint(4, 3)), 0);
    Point active{0, 0};
    GetActiveTableCell(panel, kTable, &active);
    EXPECT_EQ(active.x, 4);
    EXPECT_EQ(active.y, 3);
    EXPECT_EQ(SetActiveTableCell(panel, kTable, MakePoint(4, 4)), UIEIndexOutOfRange);
}

TEST_F(TableTest, CodeSetsRaiseNothingAndAUserEditCommitsItsCell)
{
    Show();
    Rec().Clear();
    Rows(2);
    SetActiveTableCell(panel, kTable, MakePoint(2, 1));
    DeleteTableRows(panel, kTable, 2, 1);
    InsertTableRows(panel, kTable, -1, 1, VAL_USE_MASTER_CELL_TYPE);
    ProcessSystemEvents();
    for (const Recorded &e : Rec().events)
        EXPECT_NE(e.event, EVENT_COMMIT) << "event " << e.event;
    EXPECT_TRUE(Commits().empty());
    Rec().Clear();
    Type(4, 1, QStringLiteral("Summit"));
    ASSERT_EQ(Commits().size(), 1u);
    EXPECT_EQ(Commits()[0].data1, 1);  // row
    EXPECT_EQ(Commits()[0].data2, 4);  // column
    EXPECT_EQ(Text(4, 1), "Summit");
    // Enter without a change commits nothing.
    Rec().Clear();
    Type(4, 1, QStringLiteral("Summit"));
    EXPECT_TRUE(Commits().empty());
}

TEST_F(TableTest, TypedValuesFollowTheCellsRangeRule)
{
    Show();
    Rows(1);
    struct Case {
        int rule;
        QString typed;
        double stored;  // what the cell holds afterwards
        bool commits;
    };
    for (const Case &k : {Case{VAL_COERCE, QStringLiteral("95"), 90.0, true},
                          Case{VAL_IGNORE, QStringLiteral("95"), 95.0, true},
                          Case{VAL_NOTIFY, QStringLiteral("95"), 10.0, false},
                          Case{VAL_NOTIFY, QStringLiteral("-12.25"), -12.25, true},
                          Case{VAL_COERCE, QStringLiteral("north"), 10.0, false}}) {
        SCOPED_TRACE(k.typed.toStdString() + " rule " + std::to_string(k.rule));
        SetTableCellRangeAttribute(panel, kTable, MakeRect(1, 2, 1, 1), ATTR_CHECK_RANGE, k.rule);
        SetTableCellVal(panel, kTable, MakePoint(2, 1), 10.0);
        Rec().Clear();
        Type(2, 1, k.typed);
        EXPECT_EQ(Number(2, 1), k.stored);
        EXPECT_EQ(Commits().size(), k.commits ? 1u : 0u);
    }
    // A whole-number cell takes no fraction.
    Rec().Clear();
    Type(1, 1, QStringLiteral("2.5"));
    EXPECT_EQ(Number(1, 1), 1.0);
    EXPECT_TRUE(Commits().empty());
    Type(1, 1, QStringLiteral("0"));
    EXPECT_EQ(Number(1, 1), 0.0);
    EXPECT_EQ(Commits().size(), 1u);
}

// Rebuilds the whole table from inside its own commit, as the waypoint list does.
int g_rebuilds = 0;
int RebuildOnCommit(int panel, int control, int event, void *, int row, int column)
{
    if (event != EVENT_COMMIT)
        return 0;
    ++g_rebuilds;
    std::string label;
    GetTableCellVal(panel, control, MakePoint(column, row), &label);
    DeleteTableRows(panel, control, 1, -1);
    for (int i = 1; i <= 3; ++i) {
        InsertTableRows(panel, control, i, 1, VAL_USE_MASTER_CELL_TYPE);
        SetTableCellVal(panel, control, MakePoint(4, i), label + "#" + std::to_string(i));
    }
    return 0;
}

TEST_F(TableTest, TheTableCanBeRebuiltInsideItsOwnCommit)
{
    Show();
    Rows(2);
    g_rebuilds = 0;
    ASSERT_EQ(InstallCtrlCallback(panel, kTable, RebuildOnCommit, nullptr), 0);
    Type(4, 2, QStringLiteral("Peak"));
    EXPECT_EQ(g_rebuilds, 1);
    int rows = 0;
    GetNumTableRows(panel, kTable, &rows);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(Text(4, 3), "Peak#3");
    EXPECT_EQ(ShownText(2, 3), QStringLiteral("Peak#3"));
    // Tab moves on to the next cell's editor while the commit rebuilds the rows.
    SetActiveTableCell(panel, kTable, MakePoint(3, 1));
    Widget()->setFocus();
    QTest::keyClick(Widget(), Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("7"));
    QTest::keyClick(editor, Qt::Key_Tab);
    Settle();
    EXPECT_EQ(g_rebuilds, 2);
    GetNumTableRows(panel, kTable, &rows);
    EXPECT_EQ(rows, 3);
}

// A table of many rows is filled by a few calls, each told to the view once: rows inserted
// and removed together, a range of cells given one value each.
TEST_F(TableTest, ManyRowsAndTheirCellsTakeOneCallEachAndTheViewHearsOfEachOnce)
{
    Show();
    constexpr int n = 1000;
    int inserted = 0, removed = 0, changed = 0;
    QAbstractItemModel *model = Widget()->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
    QObject::connect(model, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    ASSERT_EQ(InsertTableRows(panel, kTable, 1, n, VAL_USE_MASTER_CELL_TYPE), 0);
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(ShownRows(), n);

    // Columns 2 and 3 typed row by row: whole numbers in the odd rows, reals in the even ones.
    const Rect numbers = MakeRect(1, 2, n, 2);
    std::vector<UiValue> types, precisions;
    for (int row = 1; row <= n; ++row)
        for (int k = 0; k < 2; ++k) {
            types.push_back(UiValue::Of(row % 2 ? VAL_INTEGER : VAL_DOUBLE));
            precisions.push_back(row % 2 ? UiValue{} : UiValue::Of(4));  // none: left as it is
        }
    ASSERT_EQ(SetTableCellRangeAttributeValues(panel, kTable, numbers, ATTR_DATA_TYPE, types), 0);
    ASSERT_EQ(SetTableCellRangeAttributeValues(panel, kTable, numbers, ATTR_PRECISION, precisions),
              0);
    // Every cell its value, the whole table in one call.
    std::vector<UiValue> values;
    for (int row = 1; row <= n; ++row) {
        values.push_back(UiValue::Of(row % 2));
        values.push_back(UiValue::Of(-row - 0.5));
        values.push_back(UiValue::Of(row * 1.25));
        values.push_back(UiValue::Of("Row" + std::to_string(row)));
    }
    ASSERT_EQ(SetTableCellRangeAttributeValues(panel, kTable, MakeRect(1, 1, n, 4), ATTR_CTRL_VAL,
                                               values),
              0);
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(Number(2, 1), -1.0) << "a whole-number cell truncates";
    EXPECT_EQ(Number(2, 2), -2.5);
    EXPECT_EQ(ShownText(1, 2), QStringLiteral("2.5000"));
    EXPECT_EQ(ShownText(n - 2, 1), QStringLiteral("-999"));  // row 999
    EXPECT_EQ(ShownText(n - 1, 3), QStringLiteral("Row1000"));
    int precision = -1;
    GetTableCellAttribute(panel, kTable, MakePoint(3, 1), ATTR_PRECISION, &precision);
    EXPECT_EQ(precision, 2) << "the column's own, left as it was";
    GetTableCellAttribute(panel, kTable, MakePoint(3, 2), ATTR_PRECISION, &precision);
    EXPECT_EQ(precision, 4);

    // A count that does not match the range, or one value the cell cannot take: nothing changes.
    values.pop_back();
    EXPECT_EQ(SetTableCellRangeAttributeValues(panel, kTable, MakeRect(1, 1, n, 4), ATTR_CTRL_VAL,
                                               values),
              UIEBadAttributeValue);
    values.push_back(UiValue::Of(7.0));  // a number for the last label
    values[0] = UiValue::Of(0);
    EXPECT_EQ(SetTableCellRangeAttributeValues(panel, kTable, MakeRect(1, 1, n, 4), ATTR_CTRL_VAL,
                                               values),
              UIEWrongType);
    EXPECT_EQ(Number(1, 1), 1.0);
    EXPECT_EQ(Text(4, n), "Row1000");
    EXPECT_EQ(changed, 3);

    ASSERT_EQ(DeleteTableRows(panel, kTable, 1, -1), 0);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(ShownRows(), 0);
}

int g_rightResult = 0;
int RightClicks(int, int, int event, void *, int, int)
{
    return event == EVENT_RIGHT_CLICK ? g_rightResult : 0;
}

TEST_F(TableTest, ARightClickCanBeSwallowed)
{
    Show();
    Rows(3);
    InstallCtrlCallback(panel, kTable, RightClicks, nullptr);
    SetActiveTableCell(panel, kTable, MakePoint(1, 1));
    const QPoint third = Widget()->visualRect(Widget()->model()->index(2, 3)).center();
    Point active{0, 0};
    g_rightResult = 1;
    QTest::mouseClick(Widget()->viewport(), Qt::RightButton, Qt::NoModifier, third);
    GetActiveTableCell(panel, kTable, &active);
    EXPECT_EQ(active.y, 1);  // the table never saw the click
    g_rightResult = 0;
    QTest::mouseClick(Widget()->viewport(), Qt::RightButton, Qt::NoModifier, third);
    GetActiveTableCell(panel, kTable, &active);
    EXPECT_EQ(active.y, 3);
    EXPECT_EQ(active.x, 4);
}

}  // namespace
