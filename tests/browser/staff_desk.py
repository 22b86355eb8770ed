#!/usr/bin/python3
"""Drives the staff desk in headless Chromium, as a staff member would.

Logs in with a one-time password and sets a new one, answers a question,
confirms a booking with a note, approves a membership application with a card,
publishes an offer with a picture and an article; each step checks what the page then
shows. With --screenshots DIR every page of the desk is saved there (at a
laptop's width, and the bookings also at a tablet's).

Exit status 0 when every step went as expected; the reason otherwise.
"""
import argparse
import os
import shutil
import sys
import tempfile

from selenium import webdriver
from selenium.common.exceptions import TimeoutException, WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait

LAPTOP = (1280, 860)
TABLET = (820, 1180)


def replaced(page):
    def check(driver):
        try:
            page.tag_name
            return False
        except WebDriverException:
            # Stale, or Chromium's "node does not belong to the document"
            # while it swaps the pages: either way the old page is gone.
            pass
        try:
            return driver.execute_script("return document.readyState") == "complete"
        except WebDriverException:
            return False

    return check


def browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    # Without these Chromium waits on the network, the sandbox (as root) or a GPU.
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-dev-shm-usage", "--lang=zh-CN", "--user-data-dir=" + profile):
        options.add_argument(flag)
    service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
    driver = webdriver.Chrome(service=service, options=options)
    driver.set_page_load_timeout(30)
    driver.set_window_size(*LAPTOP)
    return driver


class Desk:
    def __init__(self, driver, origin, shots):
        self.driver = driver
        self.origin = origin.rstrip("/")
        self.shots = shots

    def open(self, path):
        self.driver.get(self.origin + path)

    def shot(self, name):
        if not self.shots:
            return
        # The whole page, not only the window.
        height = self.driver.execute_script("return document.documentElement.scrollHeight")
        width = self.driver.get_window_size()["width"]
        self.driver.set_window_size(width, max(min(height + 140, 2400), 600))
        self.driver.save_screenshot(os.path.join(self.shots, name + ".png"))
        self.driver.set_window_size(width, LAPTOP[1] if width == LAPTOP[0] else TABLET[1])

    def type(self, css, text):
        field = self.driver.find_element(By.CSS_SELECTOR, css)
        field.clear()
        field.send_keys(text)

    def submit(self, css):
        # Wait for the next page: the old one's root goes stale once it is
        # replaced, and the new one has loaded.
        page = self.driver.find_element(By.TAG_NAME, "html")
        self.driver.find_element(By.CSS_SELECTOR, css).click()
        WebDriverWait(self.driver, 20).until(replaced(page))

    def expect(self, text, what):
        if text not in self.driver.page_source:
            raise AssertionError("%s: %r not on %s" % (what, text, self.driver.current_url))

    def expect_path(self, path, what):
        current = self.driver.current_url[len(self.origin):]
        if current.split("#")[0] != path:
            notices = [n.text for n in self.driver.find_elements(By.CSS_SELECTOR, ".notice")]
            raise AssertionError("%s: at %s, not %s %s" % (what, current, path, notices))


def run(desk, args):
    driver = desk.driver
    # Not logged in: the desk sends us to its login.
    desk.open("/staff/")
    desk.expect_path("/staff/login", "login first")
    desk.shot("staff-login")
    desk.type("#name", args.name)
    desk.type("#password", args.one_time)
    desk.submit("form button[type=submit]")
    # The one-time password opens only the password page.
    desk.expect_path("/staff/password", "one-time password")
    desk.expect("首次登录请先修改初始密码", "password page")
    desk.shot("staff-password")
    desk.type("#current", args.one_time)
    desk.type("#password", args.password)
    desk.type("#again", args.password)
    desk.submit("main form button[type=submit]")
    desk.expect_path("/staff/", "home after the new password")
    desk.shot("staff-home")

    # A question: the list, the thread, the answer.
    desk.open("/staff/questions")
    desk.expect("待回答", "unanswered questions first")
    desk.shot("staff-questions")
    desk.open("/staff/questions/%s" % args.question)
    desk.type("#answer", args.answer)
    desk.submit("form[action$='/answer'] button")
    desk.expect_path("/staff/questions/%s" % args.question, "back on the thread")
    desk.expect(args.answer, "the answer on the thread")
    desk.shot("staff-question-thread")

    # A booking: confirmed, with a note to the customer.
    desk.open("/staff/bookings")
    form = "form[action='/staff/bookings/%s']" % args.booking
    Select(driver.find_element(By.CSS_SELECTOR, form + " select")).select_by_visible_text("已确认")
    desk.type(form + " input[name=note]", args.note)
    desk.submit(form + " button")
    desk.expect_path("/staff/bookings", "back on the bookings")
    desk.expect('value="%s"' % args.note, "the note on the booking")
    desk.shot("staff-bookings")
    driver.set_window_size(*TABLET)
    desk.shot("staff-bookings-tablet")
    driver.set_window_size(*LAPTOP)

    # A membership application: approved with a card.
    desk.open("/staff/members")
    desk.shot("staff-members")
    form = "form[action='/staff/members/%s/approve']" % args.member
    desk.type(form + " input[name=cardname]", args.card_name)
    desk.type(form + " input[name=cardnum]", args.card_number)
    desk.submit(form + " button")
    desk.expect_path("/staff/members", "back on the applications")
    desk.expect(args.card_number, "the card among the decided")

    # An offer with a picture.
    desk.open("/staff/offers/new")
    desk.type("#title", args.offer_title)
    desk.type("#content", args.offer_content)
    driver.find_element(By.CSS_SELECTOR, "#picture").send_keys(os.path.abspath(args.picture))
    desk.shot("staff-offer-new")
    desk.submit("main form button[type=submit]")
    desk.expect_path("/staff/offers", "back on the offers")
    desk.expect(args.offer_title, "the new offer")
    if not driver.execute_script("var i = document.querySelector('img.thumb');"
                                 " return !!i && i.complete && i.naturalWidth > 0;"):
        raise AssertionError("the offer's picture does not show")
    desk.shot("staff-offers")

    # An article in a category, without a picture.
    desk.open("/staff/articles/new")
    Select(driver.find_element(By.CSS_SELECTOR, "#category")).select_by_value("111")
    desk.type("#title", "春节期间门店营业时间")
    desk.type("#summary", "各门店春节期间照常营业，售后服务不打烊。")
    desk.type("#content", "除夕当天营业至下午四点。\n大年初一起恢复正常营业时间。")
    desk.shot("staff-article-new")
    desk.submit("main form button[type=submit]")
    desk.expect_path("/staff/articles", "back on the articles")
    desk.expect("春节期间门店营业时间", "the new article")
    desk.shot("staff-articles")

    # The manager's pages.
    desk.open("/staff/accounts")
    desk.shot("staff-accounts")
    desk.open("/staff/audit")
    for action in ("回答提问", "更新预约", "批准会员申请", "发布优惠活动", "发布文章"):
        desk.expect(action, "the audit log")
    desk.shot("staff-audit")

    # Out: the desk's pages need a login again.
    desk.submit("form.who button")
    desk.expect_path("/staff/login", "logged out")
    desk.open("/staff/audit")
    desk.expect("请先登录", "after logout")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--origin", required=True)
    parser.add_argument("--name", required=True)
    parser.add_argument("--one-time-file", required=True,
                        help="file holding the one-time password (kept off the command line)")
    parser.add_argument("--password-file", required=True, help="file holding the new password")
    parser.add_argument("--question", required=True)
    parser.add_argument("--answer", required=True)
    parser.add_argument("--booking", required=True)
    parser.add_argument("--note", required=True)
    parser.add_argument("--member", required=True)
    parser.add_argument("--card-name", required=True)
    parser.add_argument("--card-number", required=True)
    parser.add_argument("--offer-title", required=True)
    parser.add_argument("--offer-content", required=True)
    parser.add_argument("--picture", required=True)
    parser.add_argument("--screenshots")
    args = parser.parse_args()
    with open(args.one_time_file, encoding="utf-8") as f:
        args.one_time = f.readline().strip()
    with open(args.password_file, encoding="utf-8") as f:
        args.password = f.readline().strip()
    if args.screenshots:
        os.makedirs(args.screenshots, exist_ok=True)

    profile = tempfile.mkdtemp(prefix="lumenar-chromium-")
    driver = None
    try:
        driver = browser(profile)
        run(Desk(driver, args.origin, args.screenshots), args)
    except (AssertionError, TimeoutException, WebDriverException) as error:
        print("staff desk in the browser: %s" % error, file=sys.stderr)
        return 1
    finally:
        if driver is not None:
            driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
    print("staff desk in the browser: every step done")
    return 0


if __name__ == "__main__":
    sys.exit(main())
