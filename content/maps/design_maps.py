#!/usr/bin/env python3
"""Lays out the stage map sources (stage<D>_<S>.map) of every dungeon.

Each stage is a zig-zag of floors, walled at both ends: she walks one floor, drops through a
gap (or a one-way tile, a waterfall or a down walkway) near its far end onto the next floor,
turns at its wall and walks it the other way, until the last floor's exit. Features sit in
the middle of floors, each facing the way she walks there, so walking, turning and falling
alone reach the exit. Run it again after changing the layout; the .map files are the sources
the build compiles to TMX.
"""
import os

W_DEFAULT = 48
FLOOR_GAP = 5  # rows between two floors

class Stage:
    def __init__(self, d, s, floors, width=W_DEFAULT):
        self.d, self.s, self.width = d, s, width
        self.rows = 3 + floors * FLOOR_GAP + 2
        self.grid = [['.'] * width for _ in range(self.rows)]
        self.objects = []
        self.floors = floors
        self.box_id = 0
        for k in range(floors):
            r = self.floor_row(k)
            for c in range(width):
                self.grid[r][c] = '='
            self.grid[r][0] = self.grid[r][width - 1] = '#'
            self.grid[r - 1][0] = self.grid[r - 1][width - 1] = '#'
            for rr in range(r - FLOOR_GAP + 1, r + 1):
                if rr >= 0:
                    self.grid[rr][0] = self.grid[rr][width - 1] = '#'
            if k < floors - 1:
                for c in self.gap_columns(k):
                    self.grid[r][c] = '.'
        # the ground under the last floor keeps her on the map
        for c in range(width):
            self.grid[self.rows - 1][c] = '#'

    def floor_row(self, k):
        return 3 + k * FLOOR_GAP + 1

    def direction(self, k):
        return 1 if k % 2 == 0 else -1

    def gap_columns(self, k):
        return [self.width - 4, self.width - 3] if self.direction(k) == 1 else [2, 3]

    def col(self, k, t):
        """Column at fraction t (0..1) of floor k, measured along her way."""
        span = self.width - 10
        off = 5 + int(t * span)
        return off if self.direction(k) == 1 else self.width - 1 - off

    def put(self, what, c, r, **props):
        text = what + ' %d %d' % (c, r) + ''.join(' %s=%s' % kv for kv in props.items())
        self.objects.append(text)

    def box(self, k, t, kind, **props):
        self.box_id += 1
        self.put('box', self.col(k, t), self.floor_row(k), id=self.box_id, kind=kind, **props)

    def monster(self, k, t, mid, rank='Normal'):
        self.put('monster', self.col(k, t), self.floor_row(k), id=mid, type=rank,
                 flipX=1 if self.direction(k) == 1 else 0)

    def steps_up(self, k, t, length=4):
        """A raised shelf she climbs (steps facing her way) and drops off again."""
        d, r, c = self.direction(k), self.floor_row(k), self.col(k, t)
        step = '/' if d == 1 else '\\'
        self.grid[r - 1][c] = step
        self.grid[r - 2][c + d] = step
        for i in range(2, 2 + length):
            self.grid[r - 2][c + d * i] = '='

    def exit(self):
        k = self.floors - 1
        r = self.floor_row(k)
        c = self.col(k, 1.0)
        self.grid[r][c] = 'E'
        self.grid[r - 1][c] = 'E'

    def write(self, path):
        with open(path, 'w') as f:
            f.write('# Stage %d-%d (made by design_maps.py)\n' % (self.d, self.s))
            f.write('dungeon %d\ngrid\n' % self.d)
            for row in self.grid:
                f.write(''.join(row) + '\n')
            f.write('endgrid\n')
            for o in self.objects:
                f.write(o + '\n')

def start(st):
    st.put('player', 2, st.floor_row(0), flipX=0)

def boards(st, ids):
    for i, b in enumerate(ids):
        k = min(i, st.floors - 1)
        st.put('board', st.col(k, 0.15 + 0.1 * i), st.floor_row(k), id=b)

def relics(st, d):
    k = st.floors - 1
    st.box(k, 0.55, 4, item=d * 100 + 11, world=1)
    st.box(k, 0.6, 4, item=d * 100 + 21, world=2)

SKILLS = {(1, 1): 1, (1, 2): 2, (1, 3): 3, (2, 1): 10, (2, 3): 11, (2, 4): 12, (3, 1): 4, (3, 3): 20,
          (4, 2): 30, (4, 4): 21, (5, 2): 40, (5, 4): 50, (6, 1): 60, (6, 2): 61}
ARTS = {1: 1, 2: 10, 3: 20, 4: 30, 5: 40, 6: 50}
ARMOUR = {1: 2, 2: 10, 3: 20, 4: 30, 5: 40, 6: 50}

def stage(d, s):
    floors = 3 + (s + 1) // 2 + (1 if d == 3 else 0)
    st = Stage(d, s, floors, width=44 + 4 * s)
    start(st)
    mons = [d * 100 + i for i in range(1, 7)]
    # Boxes: the skill of this stage, money, one weapon or armour, relics for both worlds, a random box.
    if d == 1 and s == 1:
        st.box(0, 0.5, 0, item=1)
        st.box(1, 0.5, 3, **{'from': 50, 'to': 150})
    else:
        if (d, s) in SKILLS:
            st.box(0, 0.45, 0, item=SKILLS[(d, s)])
        st.box(1, 0.4, 3, **{'from': 100 * d, 'to': 300 * d})
        if d in ARTS:
            st.box(2, 0.5, 1, item=ARTS[d] + (2 if d == 1 and s == 5 else s % 3))
        if d in ARMOUR and s in (2, 3, 4):
            st.box(1, 0.75, 2, item=s if d == 1 else ARMOUR[d] + s % 3)
        relics(st, d if d <= 6 else 9)
        st.box(st.floors - 1, 0.3, 5, item=1 if d <= 3 else 2)
    # Monsters: still and patrolling ones from the dungeon, a boss on stage 5.
    for k in range(1, st.floors):
        st.monster(k, 0.65, mons[(k + s) % 6])
    if s == 5:
        st.monster(st.floors - 1, 0.8, 1000 + d, 'Boss')
    if (d, s) == (6, 5):
        st.monster(st.floors - 2, 0.8, 9901, 'BigBoss')
    if (d, s) in ((6, 3), (6, 4)):
        st.monster(0, 0.92, 9000)
    if d <= 5:
        boards(st, [d * 100 + s * 10 + 1, d * 100 + s * 10 + 2])
    # Steps both ways: a shelf on the first floor (facing right) and on the second (facing left).
    st.steps_up(0, 0.2)
    st.steps_up(1, 0.15)
    features(st, d, s)
    st.exit()
    return st

def features(st, d, s):
    if d == 1:
        tut = {1: [1, 2, 3], 2: [4], 3: [5], 4: [6]}.get(s, [])
        for i, t in enumerate(tut):
            st.put('tutorial', st.col(0, 0.08 * i), st.floor_row(0), id=t)
        if s in (4, 5):
            k = 2
            st.put('key', st.col(k, 0.2), st.floor_row(k))
            st.put('door', st.col(k, 0.7), st.floor_row(k))
    elif d == 2:
        # water over a stretch of the second floor, a waterfall down the first floor's gap,
        # and one-way tiles instead of a gap further down
        k, r = 1, st.floor_row(1)
        for t in range(6):
            c = st.col(k, 0.55 + t * 0.02)
            st.grid[r - 1][c] = '~'
            st.grid[r - 2][c] = '~'
        r0 = st.floor_row(0)
        for c in st.gap_columns(0):
            for rr in range(r0 - 1, r0 + FLOOR_GAP - 2):
                if st.grid[rr][c] == '.':
                    st.grid[rr][c] = '|'
        if st.floors > 3:
            k = 2
            for c in st.gap_columns(k):
                st.grid[st.floor_row(k)][c] = '>' if st.direction(k) == 1 else '<'
        if s == 1:
            st.put('tutorial', st.col(1, 0.5), st.floor_row(1), id=7)
        if s == 2:
            st.put('tutorial', st.col(0, 0.9), st.floor_row(0), id=8)
    elif d == 3:
        for k, ty in ((1, 1), (2, 2)):
            st.put('trap', st.col(k, 0.3), st.floor_row(k), w=2, type=ty)
        if s == 1:
            st.put('tutorial', st.col(1, 0.25), st.floor_row(1), id=9)
    elif d == 4:
        # walkways that carry her her own way, with the flip flags, and a down walkway
        for k in range(min(3, st.floors)):
            dirn = st.direction(k)
            c = st.col(k, 0.35)
            if dirn == -1:
                c -= 3
            st.put('walkway', c, st.floor_row(k), w=4, h=1, type=2 if dirn == 1 else 4,
                   **({'flipY': 1} if k == 1 else {}))
        k = st.floors - 2
        c = st.gap_columns(k)[0 if st.direction(k) == 1 else 1]
        st.put('walkway', c, st.floor_row(k) + FLOOR_GAP - 1, w=1, h=FLOOR_GAP, type=3, flipX=1)
        kk = 0
        c = st.col(kk, 0.75)
        st.put('walkway', c, st.floor_row(kk), w=1, h=1, type=1)
        # she leaves the lift half a tile into the row above, so that row has road from the lift on
        for i in range(0, 5):
            st.grid[st.floor_row(kk) - 1][c + i] = '='
        st.put('key', st.col(2, 0.2), st.floor_row(2))
        st.put('door', st.col(2, 0.8), st.floor_row(2))
        if s == 1:
            st.put('tutorial', st.col(0, 0.3), st.floor_row(0), id=10)
    elif d == 5:
        for k, ty in ((0, 1), (2, 2)):
            a, b = st.col(k, 0.55), st.col(k, 0.75)
            st.put('warp', a, st.floor_row(k), type=ty)
            st.put('warp', b, st.floor_row(k), type=ty)
            mid = (a + b) // 2
            st.grid[st.floor_row(k)][mid] = '#'
            st.grid[st.floor_row(k) - 1][mid] = '#'
        st.put('trap', st.col(1, 0.3), st.floor_row(1), w=2, type=2)
        if s == 1:
            st.put('tutorial', st.col(0, 0.5), st.floor_row(0), id=11)
    elif d == 6:
        st.put('key', st.col(2, 0.2), st.floor_row(2))
        st.put('door', st.col(2, 0.45), st.floor_row(2))
        st.put('trap', st.col(1, 0.3), st.floor_row(1), w=1, type=3)
        a, b = st.col(0, 0.6), st.col(0, 0.8)
        st.put('warp', a, st.floor_row(0), type=3)
        st.put('warp', b, st.floor_row(0), type=3)
        st.grid[st.floor_row(0)][(a + b) // 2] = '#'
        st.grid[st.floor_row(0) - 1][(a + b) // 2] = '#'
        if s == 1:
            st.put('tutorial', st.col(1, 0.1), st.floor_row(1), id=12)

def rare():
    st = Stage(7, 7, 4, width=56)
    start(st)
    st.box(0, 0.5, 3, **{'from': 1000, 'to': 3000})
    st.box(1, 0.5, 5, item=1)
    st.box(2, 0.5, 5, item=2)
    for k in range(1, 4):
        st.monster(k, 0.4, 700 + k)
    st.monster(3, 0.8, 1007, 'Boss')
    st.steps_up(0, 0.2)
    st.steps_up(1, 0.2)
    st.exit()
    return st

if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    for d in range(1, 7):
        for s in range(1, 6):
            stage(d, s).write(os.path.join(here, 'stage%d_%d.map' % (d, s)))
            if d == 3:
                stage(d, s).write(os.path.join(here, 'stage%d_%d_map.map' % (d, s)))
    rare().write(os.path.join(here, 'stage7_7.map'))
