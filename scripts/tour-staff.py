#!/usr/bin/python3
"""The staff's side of `scripts/run --tour`.

Adds a staff manager to the tour's fresh database, logs in on the staff desk,
replaces the one-time password, and answers the question the client lists
first (the thread the tour opens). Then it forks a watcher and prints its
process id: once the tour has taken its picture of the booking history with
the booking still waiting (a *-history.png in the tour folder), the watcher
confirms the first waiting booking with a note and ends. The tour's
"history-confirmed" stop polls the history until it shows the confirmation.

Passwords never reach the output or the log.
"""
import argparse
import glob
import html
import http.cookiejar
import json
import os
import re
import secrets
import subprocess
import sys
import time
import urllib.parse
import urllib.request

NAME = "tourdesk"
NICK = "顾问小林"
ANSWER = "周末试驾建议提前一天预约，到店报手机号即可，我们会为您备好试驾车。"
NOTE = "请提前10分钟到店"
WAITING = "待确认"
CONFIRMED = "已确认"
VANTA_ID = "1024"


class Desk:
    def __init__(self, origin):
        self.origin = origin.rstrip("/")
        self.opener = urllib.request.build_opener(
            urllib.request.HTTPCookieProcessor(http.cookiejar.CookieJar()))

    def get(self, path):
        with self.opener.open(self.origin + path, timeout=10) as reply:
            return reply.geturl()[len(self.origin):], reply.read().decode("utf-8")

    def post(self, path, fields, page=None):
        # Every form of a session carries its token; take it from the page the form is on.
        if page is not None:
            token = re.search(r'name="csrf" value="([^"]*)"', page)
            if token:
                fields = dict(fields, csrf=html.unescape(token.group(1)))
        data = urllib.parse.urlencode(fields).encode("utf-8")
        with self.opener.open(self.origin + path, data=data, timeout=10) as reply:
            return reply.geturl()[len(self.origin):], reply.read().decode("utf-8")


def one_time_password(platform, db):
    out = subprocess.run([platform, "staff", "--db", db, "add", NAME, "--role", "manager", "--nick", NICK],
                         check=True, capture_output=True, text=True).stdout
    found = re.search(r"one-time password: (\S+)", out)
    if not found:
        raise RuntimeError("staff add printed no one-time password")
    return found.group(1)


def log_in(desk, one_time):
    _, page = desk.get("/staff/login")
    where, page = desk.post("/staff/login", {"name": NAME, "password": one_time}, page)
    if not where.startswith("/staff/password"):
        raise RuntimeError("the one-time password did not open the password page (at %s)" % where)
    password = secrets.token_urlsafe(18)
    where, _ = desk.post("/staff/password", {"current": one_time, "password": password, "again": password}, page)
    if where.split("#")[0] != "/staff/":
        raise RuntimeError("the new password was refused (at %s)" % where)


def first_listed_question(origin):
    # The client's own list: newest first.
    query = "/api.php?m=ask&a=question_list&vantaid=%s&page=1&count=10&datatype=json" % VANTA_ID
    with urllib.request.urlopen(origin.rstrip("/") + query, timeout=10) as reply:
        value = json.loads(reply.read().decode("utf-8")).get("value")
    rows = value.get("list", value) if isinstance(value, dict) else value
    if not rows:
        raise RuntimeError("the demo platform lists no question")
    return str(rows[0]["id"])


def answer(desk, question):
    path = "/staff/questions/%s" % question
    _, page = desk.get(path)
    where, page = desk.post(path + "/answer", {"answer": ANSWER}, page)
    if where != path or ANSWER not in page:
        raise RuntimeError("the answer did not land on question %s" % question)


def confirm_when_seen(desk, tour, bound_s):
    # The picture of the waiting booking first, then the confirmation.
    # Pictures of an earlier tour in the same folder do not count.
    started = time.time() - 1
    deadline = time.monotonic() + bound_s
    while time.monotonic() < deadline:
        shots = glob.glob(os.path.join(tour, "*-history.png"))
        if any(os.path.getmtime(shot) >= started for shot in shots):
            _, page = desk.get("/staff/bookings")
            for card in page.split('<div class="card" id="booking-')[1:]:
                booking = re.match(r"(\d+)", card).group(1)
                if '<span class="tag warn">%s</span>' % WAITING in card:
                    where, page = desk.post("/staff/bookings/%s" % booking,
                                            {"status": CONFIRMED, "note": NOTE}, card)
                    if 'value="%s"' % NOTE not in page:
                        raise RuntimeError("booking %s was not confirmed" % booking)
                    print("confirmed booking %s" % booking, file=sys.stderr)
                    return
        time.sleep(0.3)
    print("no booking to confirm within %d s" % bound_s, file=sys.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--origin", required=True)
    parser.add_argument("--platform", required=True, help="the lumenar-demo-platform binary")
    parser.add_argument("--db", required=True)
    parser.add_argument("--tour", required=True, help="the tour's picture folder")
    parser.add_argument("--bound", type=int, default=600, help="seconds the watcher waits at most")
    args = parser.parse_args()

    desk = Desk(args.origin)
    log_in(desk, one_time_password(args.platform, args.db))
    question = first_listed_question(args.origin)
    answer(desk, question)
    print("answered question %s" % question, file=sys.stderr)

    sys.stdout.flush()
    child = os.fork()
    if child:
        print(child)
        return 0
    # The watcher: off the caller's output so that $(...) returns now.
    devnull = os.open(os.devnull, os.O_RDWR)
    os.dup2(devnull, 0)
    os.dup2(devnull, 1)
    os.setsid()
    try:
        confirm_when_seen(desk, args.tour, args.bound)
    except Exception as error:  # the demo platform went away with the tour
        print("watcher: %s" % error, file=sys.stderr)
        os._exit(1)
    os._exit(0)


if __name__ == "__main__":
    sys.exit(main())
