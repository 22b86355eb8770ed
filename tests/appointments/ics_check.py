#!/usr/bin/env python3
"""A strict reader of one iCalendar file (RFC 5545), independent of the client.

Checks the content lines (CRLF endings, folding at 75 octets, UTF-8, no
control characters but tab), the component nesting and the properties each
component requires, then prints the unfolded, unescaped properties as JSON:
{"VCALENDAR": {...}, "VEVENT": {...}, "VALARM": {...}}. Any violation is
printed to stderr with exit status 1.
"""
import json
import re
import sys

NAME = re.compile(r'^[A-Za-z0-9-]+$')
DATE_TIME = re.compile(r'^\d{8}T\d{6}Z?$')
DATE = re.compile(r'^\d{8}$')
# CONTROL of RFC 5545: every C0 control but HTAB, and DEL.
CONTROL = re.compile(r'[\x00-\x08\x0a-\x1f\x7f]')
DURATION = re.compile(r'^[+-]?P(\d+W|(\d+D)?(T(\d+H)?(\d+M)?(\d+S)?)?)$')


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == '\\':
            if i + 1 >= len(text):
                fail('dangling backslash in TEXT')
            n = text[i + 1]
            if n in 'nN':
                out.append('\n')
            elif n in '\\;,':
                out.append(n)
            else:
                fail('bad escape \\%s' % n)
            i += 2
            continue
        if c in ';,':
            # A bare comma or semicolon would split a single TEXT value.
            fail('unescaped %r in TEXT' % c)
        out.append(c)
        i += 1
    return ''.join(out)


def split_line(line):
    # name *(";" param) ":" value, with quoted parameter values.
    quoted = False
    for i, c in enumerate(line):
        if c == '"':
            quoted = not quoted
        elif c == ':' and not quoted:
            head, value = line[:i], line[i + 1:]
            parts = head.split(';')
            name = parts[0]
            if not NAME.match(name):
                fail('bad property name %r' % name)
            params = {}
            for p in parts[1:]:
                if '=' not in p:
                    fail('bad parameter %r' % p)
                k, v = p.split('=', 1)
                params[k.upper()] = v
            return name.upper(), params, value
    fail('no colon in %r' % line)


def main(path):
    raw = open(path, 'rb').read()
    if not raw.endswith(b'\r\n'):
        fail('file does not end with CRLF')
    physical = raw.split(b'\r\n')[:-1]
    for p in physical:
        if b'\n' in p or b'\r' in p:
            fail('bare CR or LF inside a line')
        if len(p) > 75:
            fail('line longer than 75 octets: %d' % len(p))
    try:
        physical = [p.decode('utf-8') for p in physical]
    except UnicodeDecodeError as e:
        fail('not UTF-8 (a fold split a character?): %s' % e)
    logical = []
    for p in physical:
        if p.startswith((' ', '\t')):
            if not logical:
                fail('continuation before the first line')
            logical[-1] += p[1:]
        else:
            logical.append(p)

    stack, found, counts = [], {}, {}
    for line in logical:
        if CONTROL.search(line):
            fail('control character in %r' % line)
        name, params, value = split_line(line)
        if name == 'BEGIN':
            stack.append(value.upper())
            found.setdefault(value.upper(), {})
            continue
        if name == 'END':
            if not stack or stack.pop() != value.upper():
                fail('END:%s does not close the open component' % value)
            continue
        if not stack:
            fail('property %s outside a component' % name)
        comp = stack[-1]
        key = (comp, name)
        counts[key] = counts.get(key, 0) + 1
        if name in ('SUMMARY', 'LOCATION', 'DESCRIPTION'):
            value = unescape(value)
        found[comp][name] = value
        if params:
            found[comp][name + ';params'] = params
    if stack:
        fail('unclosed components: %s' % stack)

    def once(comp, name):
        if counts.get((comp, name), 0) != 1:
            fail('%s must have exactly one %s' % (comp, name))

    if 'VCALENDAR' not in found:
        fail('no VCALENDAR')
    once('VCALENDAR', 'VERSION')
    once('VCALENDAR', 'PRODID')
    if found['VCALENDAR']['VERSION'] != '2.0':
        fail('VERSION is not 2.0')
    if 'VEVENT' not in found:
        fail('no VEVENT')
    for name in ('UID', 'DTSTAMP', 'DTSTART'):
        once('VEVENT', name)
    event = found['VEVENT']
    if not DATE_TIME.match(event['DTSTAMP']) or not event['DTSTAMP'].endswith('Z'):
        fail('DTSTAMP is not a UTC date-time')
    start_params = event.get('DTSTART;params', {})
    if start_params.get('VALUE') == 'DATE':
        if not DATE.match(event['DTSTART']):
            fail('DTSTART;VALUE=DATE is not a date')
    elif not DATE_TIME.match(event['DTSTART']):
        fail('DTSTART is not a date-time')
    if ('DTEND' in event) == ('DURATION' in event):
        fail('VEVENT needs exactly one of DTEND and DURATION')
    if 'DURATION' in event and not DURATION.match(event['DURATION']):
        fail('bad DURATION')
    if 'VALARM' in found:
        alarm = found['VALARM']
        once('VALARM', 'ACTION')
        once('VALARM', 'TRIGGER')
        if alarm['ACTION'] == 'DISPLAY':
            once('VALARM', 'DESCRIPTION')
        if not DURATION.match(alarm['TRIGGER']):
            fail('bad TRIGGER')
    print(json.dumps(found, ensure_ascii=False))


if __name__ == '__main__':
    main(sys.argv[1])
