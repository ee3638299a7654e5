"""Uses the date library from Python through ctypes, as another program would."""
import ctypes
import sys

lib = ctypes.CDLL(sys.argv[1])
libc = ctypes.CDLL(None)
libc.free.argtypes = [ctypes.c_void_p]


class CodedDate(ctypes.Structure):
    _fields_ = [("DayNumber", ctypes.c_int32), ("Phrase", ctypes.c_void_p),
                ("Qualifier", ctypes.c_uint8), ("DayUnknown", ctypes.c_uint8),
                ("MonthUnknown", ctypes.c_uint8), ("YearUnknown", ctypes.c_uint8)]


class DateFormat(ctypes.Structure):
    _fields_ = [("FormatCode", ctypes.c_uint8), ("Separator", ctypes.c_char)]


class MonthEntry(ctypes.Structure):
    _fields_ = [("DaysInMonth", ctypes.c_uint8), ("MonthName", ctypes.c_char * 21)]


MonthTable = MonthEntry * 12
DayNameTable = (ctypes.c_char * 21) * 7

assert ctypes.sizeof(MonthEntry) == 22
assert ctypes.sizeof(DateFormat) == 2

months = MonthTable()
for i, (name, length) in enumerate(zip(
        "January February March April May June July August September October November December".split(),
        [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31])):
    months[i].DaysInMonth = length
    months[i].MonthName = name.encode()
days = DayNameTable()
for i, name in enumerate("Sunday Monday Tuesday Wednesday Thursday Friday Saturday".split()):
    days[i].value = name.encode()

lib.CODEDATE.restype = ctypes.c_uint8
lib.GETWEEKDAY.restype = ctypes.c_int16
lib.GETDMY.restype = ctypes.c_uint8

cases = [
    ("1 Jan 9999 BC", 730943, 1, "1 January 9999 BC"),
    ("31 Dec 1 BC", 4383002, 1, "31 December 1 BC"),
    ("1 Jan 1", 4383003, 1, "1 January 1"),
    ("1 Jan 2000", 5113122, 1, "1 January 2000"),
    ("31 Dec 9999", 8035061, 1, "31 December 9999"),
    ("31 Apr 1900", None, 0, "Invalid day."),
]
fmt = DateFormat(1, b" ")
out_fmt = DateFormat(6, b" ")
for text, number, ok, expected in cases:
    date = CodedDate(0, None, 4, 1, 1, 1)
    message = ctypes.create_string_buffer(51)
    result = lib.CODEDATE(ctypes.byref(date), text.encode(), ctypes.byref(fmt), message, 1,
                          months, days)
    assert result == ok, (text, result)
    if ok:
        assert date.DayNumber == number, (text, date.DayNumber)
        buf = ctypes.create_string_buffer(61)
        lib.GETDATESTR(ctypes.byref(date), buf, ctypes.byref(out_fmt), 1, 60, months, days)
        assert buf.value.decode() == expected, (text, buf.value)
    else:
        assert message.value.decode() == expected, (text, message.value)

date = CodedDate(0, None, 4, 1, 1, 1)
message = ctypes.create_string_buffer(51)
assert lib.CODEDATE(ctypes.byref(date), b"'about 1850", ctypes.byref(fmt), message, 0, months, days) == 1
assert ctypes.string_at(date.Phrase) == b"about 1850"
libc.free(date.Phrase)
print("ctypes client: all checks passed")
