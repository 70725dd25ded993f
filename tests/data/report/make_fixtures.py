#!/usr/bin/env python3
"""Writes the report engine's golden files field by field, from the template and prepared-report
byte layouts. Run from this folder: python3 make_fixtures.py"""
import struct


class B:
    def __init__(self):
        self.data = bytearray()

    def u8(self, v): self.data += struct.pack('<B', v); return self
    def i16(self, v): self.data += struct.pack('<h', v); return self
    def u16(self, v): self.data += struct.pack('<H', v); return self
    def i32(self, v): self.data += struct.pack('<I', v & 0xFFFFFFFF); return self
    def u32(self, v): self.data += struct.pack('<I', v); return self
    def raw(self, b): self.data += b; return self

    def cstr(self, s):  # counted string: 16-bit length, bytes, byte 0
        b = s.encode('cp1251')
        return self.u16(len(b)).raw(b).u8(0)

    def clines(self, lines):  # counted line list: count, (length, bytes, 13|0)...; empty: 0, 0
        self.u16(len(lines))
        if not lines:
            return self.u8(0)
        for i, line in enumerate(lines):
            b = line.encode('cp1251')
            self.u16(len(b)).raw(b).u8(13 if i + 1 < len(lines) else 0)
        return self

    def ostr(self, s):  # old string: bytes up to 0
        return self.raw(s.encode('cp1251')).u8(0)

    def olines(self, lines):  # old line list: lines separated by 13, ended by 0
        return self.raw(b'\r'.join(l.encode('cp1251') for l in lines)).u8(0)

    def pos(self): return len(self.data)
    def patch(self, at, v): self.data[at:at + 4] = struct.pack('<i', v)


def geometry(b, left, top, width, height, flags, frame_typ, frame_width, frame_color, frame_style, fill):
    b.i32(left).i32(top).i32(width).i32(height)      # Left, Top, Width, Height
    b.u16(flags).u16(frame_typ)                      # Flags, FrameTyp
    b.i32(frame_width).i32(frame_color).u16(frame_style)  # frame width (whole or thousandths), colour, style
    b.i32(fill)                                      # FillColor


def base_v24(b, name, minor, geom, fmt, fmt_str, memo, script, tag='', gaps=(2, 1), align=0):
    b.cstr(name).u8(2).u8(minor)                     # Name, record version 2.minor
    geometry(b, *geom)
    b.i32(fmt).cstr(fmt_str).clines(memo)            # display format, format text, Memo
    b.clines(script).u16(0xFFFF)                     # script, Visible
    b.u16(0).cstr(tag).i32(gaps[0]).i32(gaps[1])     # Restrictions, Tag, GapX, GapY
    b.u8(align)                                      # BandAlign


def object_record(b, kind, body, class_name=None):
    b.u8(kind)
    if class_name is not None:
        b.cstr(class_name)
    b.u8(0)                                          # page index
    end = b.pos()
    b.i32(0)                                         # end position, filled below
    body(b)
    b.patch(end, b.pos())


def page_v24(b, name):
    b.u8(255)
    b.i32(-1).i32(9).i32(2100).i32(2970)             # lead, paper size A4, width, height
    b.i32(0).i32(0).i32(0).i32(0)                    # margins
    b.u8(0).i32(0xFFFF)                              # portrait, default bin
    b.i16(0).i16(1).i32(1).i32(0)                    # PrintToPrevPage, use margins, Columns, ColumnGap
    b.u8(0).cstr(name).u8(3).cstr('Form')            # report page, Name, BorderStyle, Caption
    b.i32(0x8000000F).i32(220).i32(120).i32(380).i32(300)  # Color, dialog Left, Top, Width, Height
    b.u8(4).clines([])                               # Position, script


def all_objects_v24():
    b = B()
    b.u8(24).i16(0).i16(0).cstr('\x01')              # version, print to default, two passes, printer
    page_v24(b, 'Page1')

    def band(b):
        base_v24(b, 'MasterData1', 1, (0, 100, 700, 20, 48, 5, 1, 0, 0, 0x1FFFFFFF), 0, 'Orgs', [],
                 ['Visible := [LINE#] < 100'])
        b.cstr('Child1').i32(1).i32(200).i32(20).i32(1).cstr('')  # ChildBand, columns, width, gap, after, Master

    def memo(b):
        base_v24(b, 'Memo1', 0, (10, 100, 300, 18, 3, 15, 500, 0xFF, 0, 0xFFFFFF), 0x0101022C, '',
                 ['[Name]', 'Тел.: [Phone]'], [], tag='[Tag]', gaps=(2, 1), align=0)
        b.cstr('Arial').i32(10).i16(2).i32(0)        # font name, size, style (bold), colour
        b.i32(2).i16(204)                            # Alignment centre, character set
        b.i16(1).i32(0xFF).i32(0xC0C0C0).cstr('[LINE#] = 1')  # highlight style, colour, fill, condition
        b.i32(2).i32(0)                              # LineSpacing, CharSpacing

    def picture(b):
        base_v24(b, 'Picture1', 0, (320, 100, 50, 50, 5, 0, 1, 0, 0, 0x1FFFFFFF), 0, '', [], [])
        b.u8(0).u8(1)                                # graphic kind none, BlobType btJPG
        end = b.pos()
        b.i32(0)
        b.patch(end, b.pos())                        # end position right after the (empty) graphic

    def line(b):
        base_v24(b, 'Line1', 0, (0, 130, 700, 0, 1, 4, 12000, 0, 5, 0xFFFFFF), 0, '', [], [])

    def sub_report(b):
        base_v24(b, 'SubReport1', 0, (400, 100, 100, 20, 1, 0, 1, 0, 0, 0x1FFFFFFF), 0, '', [], [])
        b.i32(0)                                     # page index of the sub-report

    def check(b):
        base_v24(b, 'Check1', 0, (520, 100, 16, 16, 1, 15, 2, 0, 0, 0x1FFFFFFF), 0, '', ['[Flag] = 1'], [])
        b.u8(1).i32(0x008000)                        # CheckStyle tick, CheckColor

    object_record(b, 2, band)
    object_record(b, 0, memo)
    object_record(b, 1, picture)
    object_record(b, 4, line)
    object_record(b, 3, sub_report)
    object_record(b, 10, check, 'TfrCheckBoxView')
    b.u8(254).i16(-2)                                # dictionary, new form
    b.i32(2).cstr(' Main').cstr('').cstr('Total').cstr('SUM([Price])')  # variables
    b.i32(1).cstr('Orgs').cstr('Организации')        # aliases
    b.i32(0)                                         # second list
    return b.data


def memo_v23():
    b = B()
    b.u8(23).i16(0).i16(1).cstr('')                  # version, print to default, two passes, printer
    b.u8(255)
    b.i32(9).i32(2100).i32(2970)                     # paper size (no lead value), width, height
    b.i32(0).i32(0).i32(0).i32(0).u8(1)              # margins, landscape
    b.i16(0).i16(1).i32(2).i32(20)                   # PrintToPrevPage, use margins, Columns, ColumnGap
    b.u8(0).u8(0)                                    # a text object on page 0 (no end position)
    b.cstr('Memo7')                                  # Name (no record version bytes)
    geometry(b, 20, 30, 200, 40, 1, 0, 1, 0, 0, 0x1FFFFFFF)
    b.i32(0).cstr('').clines(['[Name]'])             # display format, format text, Memo
    b.clines(['Visible := True']).u16(0xFFFF)        # script, Visible
    b.cstr('Times New Roman').i32(12).i16(1).i32(0xFF)  # font: name, size, italic, colour
    b.i32(1).i16(204)                                # Alignment right, character set
    b.i16(2).i32(0).i32(0xFFFFFF).cstr('')           # highlight style, colour, fill, condition
    return b.data


def memo_v21():
    b = B()
    b.i16(0).i16(0).ostr('')                         # no version byte: header, printer name (old form)
    b.u8(255)
    b.i32(9).i32(2100).i32(2970)                     # paper size, width, height
    b.i32(0).i32(0).i32(0).i32(0).u8(0)              # margins, portrait
    b.raw(b'\0' * 6)                                 # old gap
    b.i16(0).i16(1).i32(1).i32(0)                    # PrintToPrevPage, use margins, Columns, ColumnGap
    for top, text in ((10, ['Первая', 'строка']), (40, ['[Phone]'])):
        b.u8(0).u8(0)                                # text object on page 0; no name, no version bytes
        geometry(b, 10, top, 200, 20, 1, 0, 1, 0, 0, 0x1FFFFFFF)  # Flags 1: WordWrap off as stored
        b.i32(0).ostr('').olines(text)               # display format, format text, Memo
        b.ostr('Arial').i32(10).i16(0).i32(0)        # font: name, size, style, colour
        b.i32(0).i16(0)                              # Alignment, character set (replaced)
        b.i16(2).i32(0).i32(0xFFFFFF).ostr('')       # highlight
    return b.data


def prepared_two_pages():
    b = B()
    b.u8(24).u8(0).cstr('').i32(2)                   # version, not compressed, printer, page count
    for text, extra_line in ((['Первая страница'], False), (['Вторая', 'страница'], True)):
        nxt = b.pos()
        b.i32(0)                                     # next position, filled below
        b.i16(9).i32(2100).i32(2970).u8(0)           # paper size, width, height, orientation
        b.i32(0xFFFF).u8(1)                          # bin, use margins
        b.i32(0).i32(0).i32(0).i32(0)                # margins
        b.u8(24)                                     # page stream: version
        b.u8(0)                                      # a text object, prepared form
        b.cstr('Memo1').u8(2).u8(0)
        geometry(b, 18, 18, 300, 36, 3, 0, 1, 0, 0, 0x1FFFFFFF)
        b.clines(text)                               # the expanded text
        b.u16(0).cstr('').i32(2).i32(1).u8(0)        # Restrictions, Tag, GapX, GapY, BandAlign
        b.cstr('Arial').i32(10).i16(0).i32(0).i32(0).i16(204)  # font, Alignment, character set
        b.i32(2).i32(0)                              # LineSpacing, CharSpacing
        if extra_line:
            b.u8(4)                                  # a line
            b.cstr('Line1').u8(2).u8(0)
            geometry(b, 18, 60, 300, 0, 1, 8, 1, 0, 0, 0xFFFFFF)
            b.clines([])
            b.u16(0).cstr('').i32(2).i32(1).u8(0)
        b.patch(nxt, b.pos())
    return b.data


for name, data in (('all_objects_v24.frf', all_objects_v24()), ('memo_v23.frf', memo_v23()),
                   ('memo_v21.frf', memo_v21()), ('two_pages.frp', prepared_two_pages())):
    with open(name, 'wb') as f:
        f.write(data)
