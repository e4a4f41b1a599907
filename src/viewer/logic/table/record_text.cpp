// Rows of a record table as comma- or tab-separated text.
#include "table/record_text.h"

#include "model/value_rows.h"
#include "text/text_conversion.h"

namespace vantory {

QByteArray RecordText(const ujson::TJSONArray& array, RecordColumns columns,
                      const std::vector<int32_t>& items, Delimiter delimiter,
                      const DisplayFormat& format) {
  std::vector<RecordColumn> unseen;
  for (const int32_t item : items) columns.Collect(array.Find(item), unseen);
  columns.Append(std::move(unseen));

  QByteArray out;
  QStringList fields;
  for (const RecordColumn& column : columns.All()) fields << FromDocumentText(column.key);
  AppendDelimitedLine(out, fields, delimiter);
  for (const int32_t item : items) {
    fields.clear();
    const ujson::TZAbstractObject* value = array.Find(item);
    for (const RecordColumn& column : columns.All()) {
      fields << RowValueText(RecordCell(value, column), format).value_or(QString());
    }
    AppendDelimitedLine(out, fields, delimiter);
  }
  return out;
}

}  // namespace vantory
