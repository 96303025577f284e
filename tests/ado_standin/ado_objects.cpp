/*
 * Imitates ADO's Connection, Recordset, Fields and Field for tests. Each class lists its
 * automation members in a table of name, dispatch id and parameters, and answers with ADO's errors
 * and codes. A Connection opens its source through OpenSource and counts opens in two process-wide
 * counters. A Recordset turns its source into a statement, rewrites it for the connection's
 * dialect and keeps the query's ResultTable with a current position. An open recordset registers
 * with its connection, so closing the connection empties every bound recordset; Fields and Field
 * read the recordset's table on each call.
 */
#include "tests/ado_standin/ado_objects.h"

#include <algorithm>

#include "tests/ado_standin/connection_attributes.h"
#include "tests/double/joined_text.h"
#include "tests/ado_standin/find_criterion.h"
#include "tests/ado_standin/jet_dialect.h"
#include "tests/double/owned_variant.h"

namespace tdl::ado {
namespace {

using office::BoolValue;
using office::LongValue;
using office::ObjectValue;
using office::OwnedVariant;
using office::TextValue;

// Successful opens since the last ResetConnectionsOpened.
long g_opened = 0;
// Connections open at this moment: raised by each open, lowered by Close and by destroying a
// connection that is still open.
long g_open_now = 0;

// Values of the ADO ObjectStateEnum, CursorTypeEnum, CommandTypeEnum and SearchDirectionEnum
// constants used here.
constexpr long kAdStateClosed = 0;
constexpr long kAdStateOpen = 1;
constexpr long kAdOpenForwardOnly = 0;
constexpr long kAdCmdTable = 2;
constexpr long kAdCmdTableDirect = 512;
constexpr long kAdSearchBackward = -1;

const ProviderError kClosedConnection{kAdoObjectClosed, u"ADODB.Connection",
                                      u"Operation is not allowed when the object is closed."};
const ProviderError kClosedRecordset{kAdoObjectClosed, u"ADODB.Recordset",
                                     u"Operation is not allowed when the object is closed."};
const ProviderError kNoCurrentRecord{kAdoNoCurrentRecord, u"ADODB.Recordset",
                                     u"Either BOF or EOF is True, or the current record has been deleted. Requested "
                                     u"operation requires a current record."};
const ProviderError kBadArguments{kAdoBadArguments, u"ADODB.Recordset",
                                  u"Arguments are of the wrong type, are out of acceptable range, or are in conflict "
                                  u"with one another."};
const ProviderError kUnusableConnection{static_cast<HRESULT>(0x800A0E7D), u"ADODB.Recordset",
                                        u"The connection cannot be used to perform this operation. It is either "
                                        u"closed or invalid in this context."};

// A source that names a table alone ("DBConnect", "[Sheet1$]") rather than a statement.
bool IsTableName(const std::u16string& source) {
  // The source is trimmed first. A bracketed name counts only when its sole ']' is the last
  // character; any other name counts only without whitespace, parentheses, commas, semicolons or
  // quotes. "[Sheet1$]" and "DBConnect" pass, and "SELECT * FROM t" fails on its spaces.
  const std::u16string_view s = Trimmed(source);
  if (s.empty()) return false;
  if (s.front() == u'[' && s.back() == u']' && s.find(u']') == s.size() - 1) return true;
  return s.find_first_of(u" \t\r\n(),;'\"") == std::u16string_view::npos;
}

std::u16string StatementFor(const std::u16string& source, long options) {
  const std::u16string_view s = Trimmed(source);
  // Options take part only when positive, so the default -1 leaves the choice to IsTableName;
  // adCmdTable or adCmdTableDirect forces a table read even for a source with spaces.
  if ((options > 0 && (options & (kAdCmdTable | kAdCmdTableDirect)) != 0) || IsTableName(source)) {
    // A bracketed name keeps its brackets and others get them: "DBConnect" gives "SELECT * FROM
    // [DBConnect]", and "[Sheet1$]" gives "SELECT * FROM [Sheet1$]".
    if (!s.empty() && s.front() == u'[') return office::Join(u"SELECT * FROM ", s);
    return office::Join(u"SELECT * FROM [", s, u"]");
  }
  // Any other source is taken as a statement, trimmed.
  return std::u16string(s);
}

}  // namespace

long ConnectionsOpened() { return g_opened; }
long ConnectionsOpenNow() { return g_open_now; }
// Only the open count is reset; g_open_now still follows the live connections.
void ResetConnectionsOpened() { g_opened = 0; }

// Connection

Connection::~Connection() {
  if (IsOpen()) --g_open_now;
}

const std::vector<Member<Connection>>& Connection::Members() {
  using C = Connection;
  // Each entry gives a member's name, dispatch id, parameter names, number of required parameters
  // and the methods for get, put or call.
  static const std::vector<Member<C>> members = {
      {.name = u"ConnectionString", .id = 0x0, .get = &C::GetConnectionString, .put = &C::PutConnectionString},
      {.name = u"Version", .id = 0x4, .get = &C::GetVersion},
      {.name = u"Close", .id = 0x5, .call = &C::Close},
      {.name = u"Execute", .id = 0x6, .parameters = {u"CommandText", u"RecordsAffected", u"Options"}, .required = 1,
       .call = &C::Execute},
      {.name = u"Open", .id = 0xA, .parameters = {u"ConnectionString", u"UserID", u"Password", u"Options"},
       .call = &C::Open},
      {.name = u"DefaultDatabase", .id = 0xC, .get = &C::GetDefaultDatabase},
      {.name = u"CursorLocation", .id = 0xF, .get = &C::GetCursorLocation, .put = &C::PutCursorLocation},
      {.name = u"Provider", .id = 0x11, .get = &C::GetProvider},
      {.name = u"State", .id = 0x12, .get = &C::GetState},
  };
  return members;
}

void Connection::Raise(const ProviderError& error) {
  // The source is kept in error_source_ before the throw, since the automation error carries only
  // message and code.
  error_source_ = error.source;
  throw office::AutomationError{error.message, error.code};
}

void Connection::OpenText(const std::u16string& text, const std::u16string& user, const std::u16string& password) {
  // Opening an open connection fails before anything changes. The string is stored before the
  // attempt, so a failed open leaves it as ConnectionString.
  if (IsOpen()) Raise({kAdoObjectOpen, u"ADODB.Connection", u"Operation is not allowed when the object is open."});
  connection_string_ = text;
  try {
    source_ = OpenSource(text, user, password);
  } catch (const ProviderError& error) {
    Raise(error);
  } catch (const SqliteFailure& failure) {
    Raise({E_FAIL, u"ADODB.Connection", failure.message});
  }
  // The counters move only after a successful open, since Raise always throws.
  ++g_opened;
  ++g_open_now;
}

VARIANT Connection::Open(const Arguments& args) {
  // An omitted ConnectionString argument reopens with the stored one.
  const std::u16string text = args.Has(0) ? args.Text(0, u"") : connection_string_;
  OpenText(text, args.Text(1, u""), args.Text(2, u""));
  return office::EmptyValue();
}

void Connection::Bind(Recordset* recordset) {
  // A recordset is bound at most once, so one Unbind removes it.
  if (std::find(bound_.begin(), bound_.end(), recordset) == bound_.end()) bound_.push_back(recordset);
}

void Connection::Unbind(Recordset* recordset) { std::erase(bound_, recordset); }

VARIANT Connection::Close(const Arguments&) {
  if (!IsOpen()) Raise(kClosedConnection);
  // bound_ is emptied before the loop. The recordsets keep their connection_ but lose their rows,
  // are no longer bound, and a later Unbind finds nothing.
  std::vector<Recordset*> bound;
  bound.swap(bound_);
  for (Recordset* recordset : bound) recordset->ConnectionClosed();
  source_ = OpenedSource();
  --g_open_now;
  return office::EmptyValue();
}

VARIANT Connection::Execute(const Arguments& args) {
  if (!IsOpen()) Raise(kClosedConnection);
  Shared<Recordset> recordset = office::MakeShared<Recordset>();
  // Execute always gives a forward-only recordset with lock type 1; its Options argument (the
  // third) goes to OpenOn, defaulting to -1.
  recordset->OpenOn(Shared<Connection>::From(this), args.Text(0, u""), kAdOpenForwardOnly, 1, args.Long(2, -1));
  return ObjectValue(recordset.Get());
}

VARIANT Connection::GetState(const Arguments&) { return LongValue(IsOpen() ? kAdStateOpen : kAdStateClosed); }
VARIANT Connection::GetConnectionString(const Arguments&) { return TextValue(connection_string_); }
void Connection::PutConnectionString(const Arguments& args, const VARIANT& value) {
  if (IsOpen()) Raise({kAdoObjectOpen, u"ADODB.Connection", u"Operation is not allowed when the object is open."});
  OwnedVariant text;
  args.Convert(value, VT_BSTR, text.Out());
  connection_string_ = office::TextOf(V_BSTR(&text.Get()));
}
VARIANT Connection::GetProvider(const Arguments&) {
  // A closed connection reports MSDASQL as its provider.
  return TextValue(IsOpen() ? source_.provider : std::u16string(u"MSDASQL"));
}
VARIANT Connection::GetVersion(const Arguments&) { return TextValue(u"2.8"); }
VARIANT Connection::GetCursorLocation(const Arguments&) { return LongValue(cursor_location_); }
void Connection::PutCursorLocation(const Arguments& args, const VARIANT& value) {
  OwnedVariant number;
  args.Convert(value, VT_I4, number.Out());
  cursor_location_ = V_I4(&number.Get());
}
VARIANT Connection::GetDefaultDatabase(const Arguments&) { return TextValue(u""); }

// Recordset

const std::vector<Member<Recordset>>& Recordset::Members() {
  using R = Recordset;
  static const std::vector<Member<R>> members = {
      {.name = u"Fields", .id = 0x0, .parameters = {u"Index"}, .get = &R::GetFields},
      {.name = u"AbsolutePosition", .id = 0x3E8, .get = &R::GetAbsolutePosition},
      {.name = u"ActiveConnection", .id = 0x3E9, .get = &R::GetActiveConnection, .put = &R::PutActiveConnection},
      {.name = u"BOF", .id = 0x3EA, .get = &R::GetBof},
      {.name = u"CursorType", .id = 0x3ED, .get = &R::GetCursorType, .put = &R::PutCursorType},
      {.name = u"EOF", .id = 0x3EE, .get = &R::GetEof},
      {.name = u"LockType", .id = 0x3F0, .get = &R::GetLockType, .put = &R::PutLockType},
      {.name = u"RecordCount", .id = 0x3F2, .get = &R::GetRecordCount},
      {.name = u"Source", .id = 0x3F3, .get = &R::GetSource, .put = &R::PutSource},
      {.name = u"Close", .id = 0x3F6, .call = &R::Close},
      {.name = u"MoveNext", .id = 0x3FA, .call = &R::MoveNext},
      {.name = u"MovePrevious", .id = 0x3FB, .call = &R::MovePrevious},
      {.name = u"MoveFirst", .id = 0x3FC, .call = &R::MoveFirst},
      {.name = u"MoveLast", .id = 0x3FD, .call = &R::MoveLast},
      {.name = u"Open", .id = 0x3FE,
       .parameters = {u"Source", u"ActiveConnection", u"CursorType", u"LockType", u"Options"}, .call = &R::Open},
      {.name = u"State", .id = 0x41E, .get = &R::GetState},
      {.name = u"Find", .id = 0x422, .parameters = {u"Criteria", u"SkipRecords", u"SearchDirection", u"Start"},
       .required = 1, .call = &R::Find},
  };
  return members;
}

Recordset::~Recordset() {
  if (connection_) connection_->Unbind(this);
}

void Recordset::SetConnection(Shared<Connection> connection) {
  if (connection_) connection_->Unbind(this);
  // The old connection forgets this recordset first; the new one binds it only while it is open,
  // so a closed recordset is never bound.
  connection_ = std::move(connection);
  if (connection_ && IsOpen()) connection_->Bind(this);
}

void Recordset::ConnectionClosed() {
  // Called by Connection::Close after it has emptied its list, so no Unbind is needed; the
  // connection itself is kept.
  rows_.reset();
  position_ = 0;
}

void Recordset::Raise(const ProviderError& error) {
  error_source_ = error.source;
  throw office::AutomationError{error.message, error.code};
}

void Recordset::RequireOpen() {
  if (!IsOpen()) Raise(kClosedRecordset);
}

const ResultTable& Recordset::Rows() const {
  // A closed recordset reads an empty static table, so callers get zero columns and rows instead
  // of a null.
  static const ResultTable kNone;
  return rows_ ? *rows_ : kNone;
}

size_t Recordset::CurrentRow() {
  RequireOpen();
  // A current record needs 0 <= position_ < Count(); -1 (BOF) and Count() (EOF) both fail.
  if (position_ < 0 || position_ >= Count()) Raise(kNoCurrentRecord);
  return static_cast<size_t>(position_);
}

void Recordset::OpenOn(const Shared<Connection>& connection, const std::u16string& source, long cursor_type,
                       long lock_type, long options) {
  // Checks run in order: already open, unusable connection, empty statement, then the query. Each
  // failure leaves the recordset as it was.
  if (IsOpen()) Raise({kAdoObjectOpen, u"ADODB.Recordset", u"Operation is not allowed when the object is open."});
  if (!connection || !connection->IsOpen()) Raise(kUnusableConnection);
  const OpenedSource& opened = connection->Source();
  const std::u16string statement = StatementFor(source, options);
  if (statement.empty()) {
    Raise({static_cast<HRESULT>(0x80040E0C), opened.error_source, u"Command text was not set for the command object."});
  }
  // The statement is rewritten for the connection's dialect, Jet or SQL Server, before it reaches
  // the database.
  const std::u16string sql = opened.dialect == Dialect::Jet ? RewriteJet(statement) : RewriteSqlServer(statement);
  auto table = std::make_shared<ResultTable>();
  // The query fills a fresh table, so a failing statement leaves rows_ untouched.
  try {
    *table = opened.database->Query(sql);
  } catch (const SqliteFailure& failure) {
    Raise(StatementError(opened, failure));
  }
  source_ = source;
  // Source, cursor and lock types are stored even for a statement without rows; negative values
  // fall back to forward-only and lock type 1.
  cursor_type_ = cursor_type < 0 ? kAdOpenForwardOnly : cursor_type;
  lock_type_ = lock_type < 0 ? 1 : lock_type;
  // A statement that gives no rows (an UPDATE, a CREATE) leaves the recordset closed, as in ADO.
  if (table->columns.empty()) return;
  // rows_ is set before SetConnection because binding needs the recordset to be open already.
  rows_ = std::move(table);
  position_ = 0;
  SetConnection(connection);
}

VARIANT Recordset::Open(const Arguments& args) {
  // Omitted arguments take the stored Source, ActiveConnection, CursorType and LockType.
  const std::u16string source = args.Has(0) ? args.Text(0, u"") : source_;
  Shared<Connection> connection = connection_;
  if (args.Has(1)) {
    const VARIANT& active = args.Required(1);
    // An object must be a Connection of these classes. Any other value is taken as a connection
    // string and opens a new connection for this recordset.
    if (V_VT(&active) == VT_DISPATCH || V_VT(&active) == VT_UNKNOWN) {
      Connection* ours = office::DoubleOf<Connection>(V_UNKNOWN(&active));
      if (ours == nullptr) Raise(kUnusableConnection);
      connection = Shared<Connection>::From(ours);
    } else {
      connection = office::MakeShared<Connection>();
      connection->OpenText(args.Text(1, u""), u"", u"");
    }
  }
  OpenOn(connection, source, args.Long(2, cursor_type_), args.Long(3, lock_type_), args.Long(4, -1));
  return office::EmptyValue();
}

VARIANT Recordset::Close(const Arguments&) {
  // Closing keeps connection_, so a later Open without ActiveConnection reuses it.
  RequireOpen();
  rows_.reset();
  position_ = 0;
  if (connection_) connection_->Unbind(this);
  return office::EmptyValue();
}

VARIANT Recordset::GetState(const Arguments&) { return LongValue(IsOpen() ? kAdStateOpen : kAdStateClosed); }

VARIANT Recordset::GetBof(const Arguments&) {
  RequireOpen();
  // An empty recordset is at both BOF and EOF.
  return BoolValue(Count() == 0 || position_ < 0);
}

VARIANT Recordset::GetEof(const Arguments&) {
  RequireOpen();
  return BoolValue(Count() == 0 || position_ >= Count());
}

VARIANT Recordset::MoveFirst(const Arguments&) {
  RequireOpen();
  if (Count() == 0) Raise(kNoCurrentRecord);
  position_ = 0;
  return office::EmptyValue();
}

VARIANT Recordset::MoveNext(const Arguments&) {
  RequireOpen();
  // Stepping from the last row goes to EOF: with 3 rows, position 2 becomes 3, and a further
  // MoveNext raises.
  if (position_ >= Count()) Raise(kNoCurrentRecord);
  ++position_;
  return office::EmptyValue();
}

VARIANT Recordset::MovePrevious(const Arguments&) {
  RequireOpen();
  // From row 0 the position goes to -1 (BOF), and a further MovePrevious raises.
  if (position_ < 0) Raise(kNoCurrentRecord);
  --position_;
  return office::EmptyValue();
}

VARIANT Recordset::MoveLast(const Arguments&) {
  RequireOpen();
  if (Count() == 0) Raise(kNoCurrentRecord);
  position_ = Count() - 1;
  return office::EmptyValue();
}

VARIANT Recordset::GetRecordCount(const Arguments&) {
  RequireOpen();
  // A forward-only cursor reports -1 instead of the row count.
  return LongValue(cursor_type_ == kAdOpenForwardOnly ? -1 : Count());
}

// 1-based; adPosBOF (-2) and adPosEOF (-3) off the rows, adPosUnknown (-1) when empty.
VARIANT Recordset::GetAbsolutePosition(const Arguments&) {
  RequireOpen();
  if (Count() == 0) return LongValue(-1);
  if (position_ < 0) return LongValue(-2);
  if (position_ >= Count()) return LongValue(-3);
  return LongValue(position_ + 1);
}

VARIANT Recordset::Find(const Arguments& args) {
  RequireOpen();
  const std::u16string text = args.Text(0, u"");
  const long skip = args.Long(1, 0);
  const long direction = args.Long(2, 1);
  // Start: Empty (or left out) searches from the current row; bookmarks are not kept.
  if (args.Has(3) && V_VT(args.Find(3)) != VT_EMPTY) Raise(kBadArguments);
  const auto criterion = ParseFindCriterion(text);
  // An unreadable criterion or a negative SkipRecords fails before any search.
  if (!criterion || skip < 0) Raise(kBadArguments);
  const ResultTable& rows = Rows();
  size_t column = rows.columns.size();
  // The loop stops at the first column whose name matches the criterion's field.
  for (size_t i = 0; i < rows.columns.size() && column == rows.columns.size(); ++i) {
    if (office::SameName(rows.columns[i].name, criterion->field)) column = i;
  }
  if (column == rows.columns.size()) {
    Raise({kAdoItemNotFound, u"ADODB.Recordset",
           u"Item cannot be found in the collection corresponding to the requested name or ordinal."});
  }
  // Find needs a current record; at BOF or EOF it raises instead of searching.
  CurrentRow();
  // Only adSearchBackward searches backward; any other direction searches forward.
  const long step = direction == kAdSearchBackward ? -1 : 1;
  // The search starts SkipRecords rows away and includes that row, so the default skip of 0 can
  // match the current row. With 5 rows at position 1 and skip 1 forward, rows 2, 3 and 4 are
  // tried.
  for (long row = position_ + step * skip; row >= 0 && row < Count(); row += step) {
    if (criterion->Matches(rows.At(static_cast<size_t>(row), column))) {
      position_ = row;
      return office::EmptyValue();
    }
  }
  // No match leaves the cursor at EOF when searching forward (position 5 in the example) or at BOF
  // when searching backward (-1).
  position_ = step > 0 ? Count() : -1;
  return office::EmptyValue();
}

VARIANT Recordset::GetFields(const Arguments& args) {
  RequireOpen();
  // A new Fields object is made on each call, holding this recordset.
  Shared<Fields> fields = office::MakeShared<Fields>(Shared<Recordset>::From(this));
  if (!args.Has(0)) return ObjectValue(fields.Get());
  // Fields(i) is Fields.Item(i).
  IDispatch* dispatch = fields.Get();
  // With an index, the Fields object's own default member is invoked, so Fields(i) finds and fails
  // exactly as Fields.Item(i).
  DISPPARAMS params{const_cast<VARIANT*>(args.Find(0)), nullptr, 1, 0};
  OwnedVariant item;
  EXCEPINFO info{};
  const HRESULT hr = dispatch->Invoke(DISPID_VALUE, IID_NULL, args.Locale(), DISPATCH_PROPERTYGET, &params, item.Out(),
                                      &info, nullptr);
  if (FAILED(hr)) {
    // The description is copied before the EXCEPINFO strings are freed; its scode is preferred
    // over Invoke's result.
    const std::u16string message = office::TextOf(info.bstrDescription);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    Raise({info.scode != 0 ? info.scode : hr, u"ADODB.Fields", message});
  }
  return item.Release();
}

VARIANT Recordset::GetActiveConnection(const Arguments&) {
  // No connection gives Empty, not Nothing.
  if (!connection_) return office::EmptyValue();
  return ObjectValue(connection_.Get());
}

void Recordset::PutActiveConnection(const Arguments& args, const VARIANT& value) {
  if (V_VT(&value) == VT_DISPATCH || V_VT(&value) == VT_UNKNOWN) {
    // Nothing detaches the connection, even while the recordset is open.
    if (V_UNKNOWN(&value) == nullptr) {
      SetConnection(Shared<Connection>());
      return;
    }
    // Another Connection object is refused while the recordset is open.
    if (IsOpen()) {
      Raise({static_cast<HRESULT>(0x800A0E79), u"ADODB.Recordset",
             u"Operation is not allowed when the object is open."});
    }
    Connection* ours = office::DoubleOf<Connection>(V_UNKNOWN(&value));
    if (ours == nullptr) Raise(kUnusableConnection);
    SetConnection(Shared<Connection>::From(ours));
    return;
  }
  // Empty and Null also detach.
  if (V_VT(&value) == VT_EMPTY || V_VT(&value) == VT_NULL) {
    SetConnection(Shared<Connection>());
    return;
  }
  // Any other value is converted to text and opens a new connection, which replaces the current
  // one.
  Shared<Connection> connection = office::MakeShared<Connection>();
  OwnedVariant text;
  args.Convert(value, VT_BSTR, text.Out());
  connection->OpenText(office::TextOf(V_BSTR(&text.Get())), u"", u"");
  SetConnection(connection);
}

VARIANT Recordset::GetSource(const Arguments&) { return TextValue(source_); }
void Recordset::PutSource(const Arguments& args, const VARIANT& value) {
  OwnedVariant text;
  args.Convert(value, VT_BSTR, text.Out());
  source_ = office::TextOf(V_BSTR(&text.Get()));
}
VARIANT Recordset::GetCursorType(const Arguments&) { return LongValue(cursor_type_); }
void Recordset::PutCursorType(const Arguments& args, const VARIANT& value) {
  OwnedVariant number;
  args.Convert(value, VT_I4, number.Out());
  cursor_type_ = V_I4(&number.Get());
}
VARIANT Recordset::GetLockType(const Arguments&) { return LongValue(lock_type_); }
void Recordset::PutLockType(const Arguments& args, const VARIANT& value) {
  OwnedVariant number;
  args.Convert(value, VT_I4, number.Out());
  lock_type_ = V_I4(&number.Get());
}

// Fields and Field

const std::vector<Member<Fields>>& Fields::Members() {
  static const std::vector<Member<Fields>> members = {
      {.name = u"Item", .id = 0x0, .parameters = {u"Index"}, .required = 1, .get = &Fields::GetItem},
      {.name = u"Count", .id = 0x60020000, .get = &Fields::GetCount},
  };
  return members;
}

VARIANT Fields::GetCount(const Arguments&) {
  recordset_->RequireOpen();
  return LongValue(static_cast<LONG>(recordset_->Rows().columns.size()));
}

VARIANT Fields::GetItem(const Arguments& args) {
  recordset_->RequireOpen();
  const std::vector<ResultColumn>& columns = recordset_->Rows().columns;
  const VARIANT& index = args.Required(0);
  size_t found = columns.size();
  // A string, direct or by reference, selects by name; any other value selects by 0-based ordinal,
  // so with 3 columns Fields(0) is the first and Fields(3) is not found.
  if (V_VT(&index) == VT_BSTR || V_VT(&index) == (VT_BSTR | VT_BYREF)) {
    const std::u16string name = args.Text(0, u"");
    for (size_t i = 0; i < columns.size() && found == columns.size(); ++i) {
      if (office::SameName(columns[i].name, name)) found = i;
    }
  } else {
    const LONG position = args.Long(0, -1);
    if (position >= 0 && static_cast<size_t>(position) < columns.size()) found = static_cast<size_t>(position);
  }
  if (found == columns.size()) {
    // Raised directly, not through Recordset::Raise, so the recordset's error_source_ is not
    // updated.
    throw office::AutomationError{
        u"Item cannot be found in the collection corresponding to the requested name or ordinal.", kAdoItemNotFound};
  }
  // A Field keeps the recordset and the column index only, so its Value follows the current row.
  return ObjectValue(office::MakeShared<Field>(recordset_, found).Get());
}

const std::vector<Member<Field>>& Field::Members() {
  static const std::vector<Member<Field>> members = {
      {.name = u"Value", .id = 0x0, .get = &Field::GetValue},
      {.name = u"ActualSize", .id = 0x455, .get = &Field::GetActualSize},
      {.name = u"DefinedSize", .id = 0x44F, .get = &Field::GetDefinedSize},
      {.name = u"Name", .id = 0x44C, .get = &Field::GetName},
      {.name = u"Type", .id = 0x44E, .get = &Field::GetType},
  };
  return members;
}

VARIANT Field::GetValue(const Arguments&) {
  // Reading a value needs a current record; at BOF or EOF this raises.
  const size_t row = recordset_->CurrentRow();
  return OwnedVariant::CopyOf(recordset_->Rows().At(row, column_)).Release();
}
VARIANT Field::GetName(const Arguments&) { return TextValue(recordset_->Rows().columns[column_].name); }
VARIANT Field::GetType(const Arguments&) { return LongValue(recordset_->Rows().columns[column_].type); }
VARIANT Field::GetDefinedSize(const Arguments&) {
  const long type = recordset_->Rows().columns[column_].type;
  // Text columns report 255, integers 4 and every other type 8.
  return LongValue(type == kAdVarWChar ? 255 : type == kAdInteger ? 4 : 8);
}
VARIANT Field::GetActualSize(const Arguments&) {
  const size_t row = recordset_->CurrentRow();
  const VARIANT& v = recordset_->Rows().At(row, column_);
  // Text gives its length in characters ("abc" gives 3), Null gives -1, and any other value 8.
  return LongValue(V_VT(&v) == VT_BSTR ? static_cast<LONG>(SysStringLen(V_BSTR(&v))) : V_VT(&v) == VT_NULL ? -1 : 8);
}

}  // namespace tdl::ado
