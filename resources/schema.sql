-- Word bank of kvt3 and mikvt.
--
-- Text columns are COLLATE NOCASE: the statements of both programs compare
-- words without regard to letter case (where da = ?, group by da), as the
-- word bank always did. Checks that must respect case are made in C++.
-- Dates are ISO text 'yyyy-MM-dd'; the due rule compares them for equality.
-- cs, xh, xh1 read 0 and dq reads false (0) when an insert leaves them out.

CREATE TABLE zb (
    xh   INTEGER NOT NULL PRIMARY KEY,
    szbm TEXT COLLATE NOCASE,
    bmlx TEXT COLLATE NOCASE,
    bt   TEXT COLLATE NOCASE,
    cs   INTEGER NOT NULL DEFAULT 0,
    dq   INTEGER NOT NULL DEFAULT 0,
    sj   TEXT
);

CREATE TABLE fb (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    xh   INTEGER NOT NULL DEFAULT 0,
    xh1  INTEGER NOT NULL DEFAULT 0,
    da   TEXT COLLATE NOCASE,
    lx2  TEXT COLLATE NOCASE,
    lx3  TEXT COLLATE NOCASE,
    qbf  TEXT COLLATE NOCASE,
    hbf  TEXT COLLATE NOCASE
);

CREATE INDEX fb_da ON fb (da);
CREATE INDEX fb_group ON fb (xh, xh1);
CREATE INDEX zb_sj ON zb (sj);

-- One row; empty user and empty password mean "no login".
-- pw holds a salted hash, or the empty text.
CREATE TABLE password (
    user1 TEXT COLLATE NOCASE,
    pw    TEXT
);

INSERT INTO password (user1, pw) VALUES ('', '');
