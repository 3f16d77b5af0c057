"""Reads a DXF file with ezdxf and prints what a CAD reader sees, as JSON.

Run with Debian's interpreter (/usr/bin/python3), which has python3-ezdxf.
Usage: check_dxf.py FILE.dxf

Besides ezdxf's own audit it checks what ezdxf lets pass silently: numbers
that are not finite, and texts stored as UTF-8 in a file that declares code
page 1250.
"""

import json
import math
import re
import sys

import ezdxf

# Group codes whose values are floating-point numbers.
FLOAT_CODES = set(range(10, 60)) | set(range(110, 150)) | set(range(210, 240)) | set(range(1010, 1060))

# UTF-8 form of a letter of Latin Extended-A (č ć đ š ž and their capitals);
# in code page 1250 these bytes would read as Ä or Ĺ followed by a symbol,
# which no Croatian text contains.
UTF8_LATIN_EXT = re.compile(rb"[\xC4\xC5][\x80-\xBF]")


def raw_groups(data):
    lines = data.split(b"\r\n")
    if lines and lines[-1] == b"":
        lines.pop()
    return [(lines[i].strip(), lines[i + 1]) for i in range(0, len(lines) - 1, 2)], len(lines) % 2 == 0


def check_raw(data, report):
    if b"\n" in data.replace(b"\r\n", b""):
        report["problems"].append("a line is not ended by CR LF")
    groups, paired = raw_groups(data)
    if not paired:
        report["problems"].append("group codes and values do not pair up")
    for code, value in groups:
        try:
            c = int(code)
        except ValueError:
            report["problems"].append("group code is not an integer: %r" % code)
            continue
        if c in FLOAT_CODES:
            try:
                v = float(value)
            except ValueError:
                report["problems"].append("group %d value is not a number: %r" % (c, value))
                continue
            if not math.isfinite(v):
                report["problems"].append("group %d value is not finite: %r" % (c, value))
        if c == 1 and UTF8_LATIN_EXT.search(value):
            report["problems"].append("text stored as UTF-8: %r" % value)


def shown_text(raw):
    """What a CAD program shows of a TEXT value: %%c, %%d and %%p are the
    diameter, degree and plus-minus signs, %%% one percent sign, and %%u,
    %%o and %%k switch underline, overline and strike-through (nothing
    shown). ezdxf 0.18's plain_text knows all but %%%."""
    out, i = "", 0
    codes = {"c": "\u00d8", "d": "\u00b0", "p": "\u00b1", "%": "%", "u": "", "o": "", "k": ""}
    while i < len(raw):
        if raw.startswith("%%", i) and i + 2 < len(raw) and raw[i + 2].lower() in codes:
            out += codes[raw[i + 2].lower()]
            i += 3
            continue
        out += raw[i]
        i += 1
    return out


def finite_vec(v):
    return all(math.isfinite(float(x)) for x in v)


def main():
    path = sys.argv[1]
    report = {"problems": []}
    with open(path, "rb") as f:
        data = f.read()
    check_raw(data, report)

    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    report["audit_errors"] = [str(e.message) for e in auditor.errors]
    report["audit_fixes"] = [str(e.message) for e in auditor.fixes]
    report["version"] = doc.dxfversion
    report["codepage"] = doc.header.get("$DWGCODEPAGE", "")
    report["encoding"] = doc.encoding
    report["insunits"] = doc.header.get("$INSUNITS", 0)
    report["layers"] = {layer.dxf.name: layer.dxf.color for layer in doc.layers}
    report["linetypes"] = sorted(lt.dxf.name for lt in doc.linetypes)

    counts, by_layer, texts = {}, {}, []
    vertices = 0
    msp = doc.modelspace()
    for e in msp:
        t = e.dxftype()
        counts[t] = counts.get(t, 0) + 1
        by_layer[e.dxf.layer] = by_layer.get(e.dxf.layer, 0) + 1
        points = []
        if t == "LINE":
            points = [e.dxf.start, e.dxf.end]
        elif t == "SOLID":
            points = [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.vtx3]
        elif t == "CIRCLE":
            points = [e.dxf.center]
            if not (math.isfinite(e.dxf.radius) and e.dxf.radius > 0):
                report["problems"].append("circle radius %r" % e.dxf.radius)
        elif t == "TEXT":
            points = [e.dxf.insert, e.dxf.align_point] if e.dxf.hasattr("align_point") else [e.dxf.insert]
            texts.append(e.dxf.text)
            if not (math.isfinite(e.dxf.height) and e.dxf.height > 0):
                report["problems"].append("text height %r" % e.dxf.height)
        elif t == "POLYLINE":
            pts = list(e.points())
            vertices += len(pts)
            points = pts
        for p in points:
            if not finite_vec(p):
                report["problems"].append("%s with a point that is not finite" % t)
    report["counts"] = counts
    report["by_layer"] = by_layer
    report["vertices"] = vertices
    report["texts"] = texts
    report["shown"] = [shown_text(t) for t in texts]
    extmin, extmax = None, None
    try:
        from ezdxf import bbox

        box = bbox.extents(msp)
        if box.has_data:
            extmin, extmax = list(box.extmin), list(box.extmax)
    except Exception as exc:  # noqa: BLE001 - reported, not hidden
        report["problems"].append("extents: %s" % exc)
    report["extmin"], report["extmax"] = extmin, extmax
    json.dump(report, sys.stdout, ensure_ascii=False)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
