#!/usr/bin/env python3
"""Writes the 42-day grids of the date navigator for every month of 2000 to 2030, weeks
starting on Monday, as the tests expect them: the grid opens with the week that holds the
first of the month, or with the whole week before when the month begins on a Monday, and
always runs six weeks.

Each line: year, month, then the 42 dates as YYYY-MM-DD.
Usage: make_date_grid_table.py > tests/controls/ribbon/data/date_grids_monday.txt
"""
import calendar
import datetime
import sys


def grid(year, month):
    weeks = calendar.Calendar(firstweekday=calendar.MONDAY).monthdatescalendar(year, month)
    days = [day for week in weeks for day in week]
    if days[0] == datetime.date(year, month, 1):
        days = [days[0] - datetime.timedelta(days=7 - i) for i in range(7)] + days
    while len(days) < 42:
        days.append(days[-1] + datetime.timedelta(days=1))
    return days[:42]


def main():
    out = sys.stdout
    out.write("# year month, then the 42 dates of the grid (Monday first)\n")
    for year in range(2000, 2031):
        for month in range(1, 13):
            out.write("%d %d %s\n" % (year, month, " ".join(d.isoformat() for d in grid(year, month))))


if __name__ == "__main__":
    main()
