/*
 * Keeps the change of one table value as an undo step. It names its place by table and row index
 * and holds the values before and after, so Put can look the row up anew when it writes.
 */
#include "editor/tables/TableValueCommand.h"

#include <QString>

namespace zev::editor {

namespace {

QString StepText(const TableFile& tables, std::size_t table, std::size_t row, const FieldLayout& field, std::size_t value)
{
    QString text = QStringLiteral("Change %1 row %2 %3")
                       .arg(QString::fromStdString(std::string(tables.Tables[table].Schema->Name())))
                       .arg(row)
                       .arg(QString::fromStdString(std::string(field.Spec.Name)));
    // The number is the flat value index, so the y of element 2 in a three-part field reads [7].
    if (field.Values() > 1)
        text += QStringLiteral("[%1]").arg(value);
    return text;
}

} // namespace

TableValueCommand::TableValueCommand(TableFile& tables, std::size_t table, std::size_t row, const FieldLayout& field,
                                     std::size_t value, std::int64_t before, std::int64_t after)
    : EditCommand(StepText(tables, table, row, field, value)), Tables(tables), TableIndex(table), RowIndex(row),
      Field(field), Value(value), Before(before), After(after)
{
}

std::unique_ptr<EditCommand> TableValueCommand::TakeOver()
{
    // Builds an equal step from the same place and values; this one keeps its own.
    return std::make_unique<TableValueCommand>(Tables, TableIndex, RowIndex, Field, Value, Before, After);
}

void TableValueCommand::Put(std::int64_t raw)
{
    // A row that no longer exists is passed over silently.
    if (TableIndex >= Tables.Tables.size() || RowIndex >= Tables.Tables[TableIndex].Rows.size())
        return;
    SetValue(Field, Tables.Tables[TableIndex].Rows[RowIndex], raw, Value);
}

} // namespace zev::editor
