// Values put into connection texts. A connection text is a list of "key=value" pairs separated by
// ";"; a value taken from settings or from a caller (a path, a server, a user, a password) that
// holds a ";", a brace or a quote would otherwise end its pair early and let the rest pass for
// attributes of its own. Such a value is quoted the way the provider's grammar reads it; every
// other value is used exactly as it stands.
#pragma once

#include <string>
#include <string_view>

namespace tdl {

// True when `value` needs quoting: it holds ";", "{", "}", a double or single quote, or starts or
// ends with a blank.
bool ConnectionValueNeedsQuoting(std::u16string_view value);

// ODBC texts ("Driver={SQL Server};Server=...;Pwd=..."): "{" value "}", every "}" inside doubled.
std::u16string OdbcValue(std::u16string_view value);

// OLE DB texts ("Provider=...;Data Source=...;Jet OLEDB:Database Password=..."): the value
// between double quotes, or between single quotes when it holds a double quote and no single
// one; a value holding both is put between double quotes with every double quote doubled.
std::u16string OleDbValue(std::u16string_view value);

}  // namespace tdl
