#!/usr/bin/env python3
"""Lays out the stage map sources (stage<D>_<S>.map) of every dungeon.

The .map files are the sources the build compiles to TMX; this script is the design aid that
wrote them. Run it again after changing a layout, then run the content checker, whose walk
simulation proves that every stage can be finished without steering.

A stage is drawn as a route: a turtle stands on a road tile facing left or right and lays the
ground she will meet, piece by piece (flat road, staircases up and down, gaps and ledges, walls
that turn her, one-way tiles that give way only on the way back, water, waterfalls, lifts,
conveyors, chutes, warps, locked doors). Every piece is laid where she will really walk, and a
cell claimed twice with different contents stops the script, so pieces cannot quietly overlap.

Walk rules the pieces rely on (one tile is 32 points, she steps 9 points a frame):
  - she stands in the row of her road tile and tests the tile ahead of her ("next tile");
  - a step that faces her way in the row above the next tile lifts her one row; staircases are
    diagonals of such steps; a step facing the other way lets her pass under or walk down it;
  - no road at the next tile (or a one-way tile that applies to her facing) and she falls;
  - a wall or a locked door at the next tile turns her round;
  - water and waterfalls are tested in the row above the next tile.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

STEP = {1: '/', -1: '\\'}       # climbed while facing right / left
ONEWAY = {1: '>', -1: '<'}      # gives way while she faces right / left


class LayoutError(Exception):
    pass


class Route:
    def __init__(self, d, s, title):
        self.d, self.s, self.title = d, s, title
        self.cells = {}
        self.keep_clear = set()
        self.stops = []
        self.objects = []
        self.box_id = 0
        self.c = self.r = 0
        self.dir = 1

    # --- cells -------------------------------------------------------------------------------
    def set(self, c, r, ch, replace=''):
        old = self.cells.get((c, r))
        if (c, r) in self.keep_clear:
            raise LayoutError('%d-%d: cell %d,%d must stay clear (%r)' % (self.d, self.s, c, r, ch))
        if old is not None and old != ch and old not in replace:
            raise LayoutError('%d-%d: cell %d,%d holds %r, wanted %r' % (self.d, self.s, c, r, old, ch))
        self.cells[(c, r)] = ch

    def clear(self, c, r):
        if self.cells.get((c, r), '.') not in '.':
            raise LayoutError('%d-%d: cell %d,%d holds %r, must be clear' %
                              (self.d, self.s, c, r, self.cells[(c, r)]))
        self.keep_clear.add((c, r))

    def ahead(self, k=1):
        return self.c + self.dir * k

    # --- objects -----------------------------------------------------------------------------
    def put(self, what, c, r, **props):
        self.objects.append([what, c, r, props])

    def place(self, item, c, r):
        kind, props = item[0], dict(item[1]) if len(item) > 1 else {}
        if kind == 'box':
            self.box_id += 1
            props = dict(id=self.box_id, **props)
        elif kind == 'monster':
            props.setdefault('type', 'Normal')
            props.setdefault('flipX', 1 if self.dir == 1 else 0)
        elif kind == 'trap':
            w = props.get('w', 1)
            c = min(c, c + self.dir * (w - 1))
        self.put(kind, c, r, **props)

    # --- pieces ------------------------------------------------------------------------------
    def start(self, dir=1, back_wall=True):
        self.dir = dir
        self.set(0, 0, '=')
        if back_wall:
            self.set(-dir, 0, '#')
            self.set(-dir, -1, '#')
        self.put('player', 0, 0, flipX=1 if dir == -1 else 0)

    def run(self, n, items=(), ch='='):
        """n road tiles ahead; items spread evenly over them."""
        cols = []
        for i in range(1, n + 1):
            self.set(self.ahead(i), self.r, ch, replace='=' if ch != '=' else '')
            cols.append(self.ahead(i))
        for k, item in enumerate(items):
            self.place(item, cols[min(n - 1, (k + 1) * n // (len(items) + 1))], self.r)
        self.c = self.ahead(n)
        return self

    def up(self, n):
        """A staircase of n steps that faces her way: she climbs n rows over n columns."""
        for i in range(1, n + 1):
            self.set(self.ahead(i), self.r - i, STEP[self.dir])
            self.clear(self.ahead(i), self.r - i - 1)
        self.c, self.r = self.ahead(n), self.r - n
        return self

    def down(self, n):
        """A staircase facing the other way, which she walks down: n rows over n columns."""
        for i in range(1, n + 1):
            self.set(self.ahead(i), self.r + i - 1, STEP[-self.dir])
            self.clear(self.ahead(i - 1), self.r + i)
            self.clear(self.ahead(i), self.r + i)
        self.c, self.r = self.ahead(n), self.r + n
        return self

    def drop(self, h, oneway=False):
        """She falls h rows in the column ahead; with oneway the tile ahead is road she walked
        over the other way and that gives way now."""
        if oneway:
            self.set(self.ahead(), self.r, ONEWAY[self.dir], replace='=')
        else:
            self.clear(self.ahead(), self.r)
        for k in range(1, h):
            self.clear(self.ahead(), self.r + k)
        self.c, self.r = self.ahead(), self.r + h
        self.set(self.c, self.r, '=')
        return self.back_stop()

    def back_stop(self):
        """A wall tile just behind where she lands after a fall. A fight with a monster that stood
        behind her landing spot leaves her facing back; the wall turns her on her way again instead
        of letting her walk off into the pit under the gallery. Laid at the end, and only where no
        piece of the route claims the cell (some routes walk back over their landing spot)."""
        self.stops.append((self.c - self.dir, self.r))
        return self

    def waterfall(self, h, pool=0):
        """A waterfall in the column ahead carries her h rows down; a pool of the given length
        waits at its foot."""
        for k in range(-1, h - 1):
            self.set(self.ahead(), self.r + k, '|')
        self.c, self.r = self.ahead(), self.r + h
        self.set(self.c, self.r, '=')
        self.back_stop()
        if pool:
            self.set(self.c, self.r - 1, '~')
            self.pool(pool, depth=1)
        return self

    def pool(self, n, depth=2, items=()):
        """n tiles of road under water (she wades at half speed and uses her air)."""
        for i in range(1, n + 1):
            for k in range(1, depth + 1):
                self.set(self.ahead(i), self.r - k, '~')
        return self.run(n, items)

    def wall(self, height=2):
        """A wall ahead: she turns round and walks back along the road she came by."""
        for k in range(height):
            self.set(self.ahead(), self.r - k, '#')
        self.dir = -self.dir
        return self

    def lift(self, h, flip_x=False, flip_y=False):
        """A walkway carrying her up h rows in the column ahead; flipX turns her round at the top."""
        col = self.ahead()
        props = {'w': 1, 'h': h, 'type': 1}
        if flip_x:
            props['flipX'] = 1
        if flip_y:
            props['flipY'] = 1
        self.put('walkway', col, self.r, **props)
        for k in range(0, h):
            self.clear(col, self.r - k)
        self.c, self.r = col, self.r - h
        self.set(self.c, self.r, '=')
        if flip_x:
            self.dir = -self.dir
        return self

    def chute(self, h, flip_x=False, flip_y=False):
        """A walkway carrying her down h rows in the column ahead."""
        col = self.ahead()
        props = {'w': 1, 'h': h, 'type': 3}
        if flip_x:
            props['flipX'] = 1
        if flip_y:
            props['flipY'] = 1
        self.put('walkway', col, self.r + h - 1, **props)
        for k in range(0, h):
            self.clear(col, self.r + k)
        self.c, self.r = col, self.r + h
        self.set(self.c, self.r, '=')
        return self

    def conveyor(self, n, against=False, flip_x=False, flip_y=False):
        """A belt of n tiles ahead flowing her way, or against her (it turns her round and
        carries her back to its near end)."""
        flow = -self.dir if against else self.dir
        left = min(self.ahead(1), self.ahead(n))
        props = {'w': n, 'h': 1, 'type': 2 if flow == 1 else 4}
        if flip_x:
            props['flipX'] = 1
        if flip_y:
            props['flipY'] = 1
        self.put('walkway', left, self.r, **props)
        if against:
            for i in range(1, n + 1):
                self.set(self.ahead(i), self.r, '=')
            self.dir = -self.dir
            return self
        return self.run(n)

    def warp(self, type, dc, dr, wall=True):
        """A warp on the tile ahead, paired with one dc columns and dr rows further on, where she
        comes out facing the same way."""
        entry = self.ahead()
        self.set(entry, self.r, '=')
        self.put('warp', entry, self.r, type=type)
        if wall:
            self.set(self.ahead(2), self.r, '#')
            self.set(self.ahead(2), self.r - 1, '#')
        self.c, self.r = entry + dc, self.r + dr
        self.set(self.c, self.r, '=')
        self.put('warp', self.c, self.r, type=type)
        return self

    def zigzag(self, legs, items=()):
        """Galleries stacked downward: each is walked out to a wall, walked back a little and left
        through a one-way tile onto the gallery below, which runs the other way."""
        for k in range(legs):
            seed = self.s + self.d + k
            out, back, h = 12 + (3 * k + seed) % 7, 3 + seed % 4, 4 + seed % 2
            self.run(out, items[k] if k < len(items) else [])
            self.wall().run(back).drop(h, oneway=True)
        return self

    def door_turn(self):
        """A locked door ahead: without a key it turns her round like a wall."""
        self.set(self.ahead(), self.r, '=')
        self.put('door', self.ahead(), self.r)
        self.dir = -self.dir
        return self

    def exit(self):
        self.set(self.ahead(), self.r, 'E')
        self.set(self.ahead(), self.r - 1, 'E')
        self.set(self.ahead(2), self.r, '#')
        self.set(self.ahead(2), self.r - 1, '#')
        return self

    # --- output ------------------------------------------------------------------------------
    def render(self, min_w=40, min_h=30):
        cols = [c for c, _ in self.cells] + [c for c, _ in self.keep_clear]
        rows = [r for _, r in self.cells] + [r for _, r in self.keep_clear]
        c0, c1 = min(cols) - 2, max(cols) + 2
        r0, r1 = min(rows) - 4, max(rows) + 3
        extra_w = max(0, min_w - (c1 - c0 + 1))
        c0 -= extra_w // 2
        c1 += extra_w - extra_w // 2
        extra_h = max(0, min_h - (r1 - r0 + 1))
        r0 -= extra_h
        w, h = c1 - c0 + 1, r1 - r0 + 1
        if w > 120 or h > 80:
            raise LayoutError('%d-%d: %d x %d tiles is too big' % (self.d, self.s, w, h))
        grid = [['.'] * w for _ in range(h)]
        for (c, r), ch in self.cells.items():
            grid[r - r0][c - c0] = ch
        for c, r in self.stops:
            if (c, r) not in self.cells and (c, r) not in self.keep_clear:
                grid[r - r0][c - c0] = '#'
        # Rock under the floors (drawn only), the frame of the map and its bottom.
        for (c, r), ch in list(self.cells.items()):
            if ch in '=<>':
                below = (c, r + 1)
                if below not in self.cells and below not in self.keep_clear and r + 1 - r0 < h:
                    grid[r + 1 - r0][c - c0] = '*'
        for r in range(h):
            grid[r][0] = grid[r][w - 1] = '#'
        for c in range(w):
            grid[h - 1][c] = '#'
        objs = [[o[0], o[1] - c0, o[2] - r0, o[3]] for o in self.objects]
        return grid, objs

    def text(self, viewer=False):
        grid, objs = self.render()
        out = ['# Stage %d-%d%s: %s (made by design_maps.py)' %
               (self.d, self.s, ' viewer map' if viewer else '', self.title),
               'dungeon %d' % self.d, 'grid']
        out += [''.join(row) for row in grid]
        out.append('endgrid')
        for what, c, r, props in objs:
            out.append(what + ' %d %d' % (c, r) + ''.join(' %s=%s' % kv for kv in props.items()))
        return '\n'.join(out) + '\n'


# --- the catalogue the boxes, monsters and signs name ---------------------------------------------

SKILLS = {(1, 1): 1, (1, 2): 2, (1, 3): 3, (2, 1): 10, (2, 3): 11, (2, 4): 12, (3, 1): 4, (3, 3): 20,
          (4, 2): 30, (4, 4): 21, (5, 2): 40, (5, 4): 50, (6, 1): 60, (6, 2): 61}
WEAPON = {1: {2: 2, 3: 4, 4: 5, 5: 3}}
ARMOUR_BASE = {1: 1, 2: 10, 3: 20, 4: 30, 5: 40, 6: 50}


def weapon(d, s):
    if d == 1:
        return WEAPON[1].get(s)
    return d * 10 - 10 + (s - 1) % 4 if d <= 6 else None


def armour(d, s):
    if s not in (2, 3, 4) or d > 6:
        return None
    return ARMOUR_BASE[d] + (s - 1) if d == 1 else ARMOUR_BASE[d] + s - 2


def skill_box(d, s):
    return [('box', {'kind': 0, 'item': SKILLS[(d, s)]})] if (d, s) in SKILLS else []


def money_box(d, s):
    return ('box', {'kind': 3, 'from': 100 * d + 20 * s, 'to': 300 * d + 40 * s})


def gear_boxes(d, s):
    out = []
    if weapon(d, s):
        out.append(('box', {'kind': 1, 'item': weapon(d, s)}))
    if armour(d, s):
        out.append(('box', {'kind': 2, 'item': armour(d, s)}))
    return out


def relic(d, s, world):
    n = 1 if s % 2 else 2
    return ('box', {'kind': 4, 'item': d * 100 + world * 10 + n, 'world': world})


def random_box(d):
    return ('box', {'kind': 5, 'item': 1 if d <= 3 else 2})


def mon(d, s, k):
    """The k-th ordinary monster of a stage, cycling through the dungeon's six."""
    return ('monster', {'id': d * 100 + 1 + (k + s) % 6})


def boss(d):
    return ('monster', {'id': 1000 + d, 'type': 'Boss'})


def board(d, s, n):
    return ('board', {'id': d * 100 + s * 10 + n})


def tutorial(i):
    return ('tutorial', {'id': i})


KEY = ('key',)
DOOR = ('door',)


def trap(t, w):
    return ('trap', {'type': t, 'w': w})


# --- dungeon 1: the cave (RPG) -----------------------------------------------------------------
# Gentle ground: ledges to fall from, short staircases both ways, walls that send her back to a
# one-way tile, signboards, and from 1-4 on a locked door whose key lies behind her.

def stage_1_1():
    m = Route(1, 1, 'first walk: ledges, one staircase up and one down')
    m.start(1)
    m.run(4, [tutorial(1)]).run(6, [tutorial(2)]).run(6, [tutorial(3), ('box', {'kind': 0, 'item': 1})])
    m.run(5, [board(1, 1, 1)]).drop(3).run(9, [mon(1, 1, 0)])
    m.up(3).run(9, [money_box(1, 1), board(1, 1, 2)]).down(4).run(7, [mon(1, 1, 1)])
    m.drop(3).zigzag(1, [[mon(1, 1, 3)]]).run(8, [mon(1, 1, 2), board(1, 1, 3)]).exit()
    return m


def stage_1_2():
    m = Route(1, 2, 'a terrace she walks out and back, then down through a one-way tile')
    m.start(1)
    m.run(6, [tutorial(4)]).run(8, skill_box(1, 2) + [board(1, 2, 1)]).up(2).run(6, [mon(1, 2, 0)])
    m.drop(2).run(10, [money_box(1, 2)]).wall()
    m.run(5).drop(4, oneway=True).run(8, [mon(1, 2, 1), gear_boxes(1, 2)[0]]).up(3)
    m.run(6, [board(1, 2, 2), gear_boxes(1, 2)[1]]).drop(3).run(6, [relic(1, 2, 1), relic(1, 2, 2)])
    m.down(3).zigzag(2, [[mon(1, 2, 3)], [mon(1, 2, 4)]])
    m.run(10, [mon(1, 2, 2), random_box(1), mon(1, 2, 3)]).exit()
    return m


def stage_1_3():
    m = Route(1, 3, 'hill country: staircases up and down in both directions')
    m.start(-1)
    m.run(5, [tutorial(5)]).up(3).run(4, skill_box(1, 3)).up(2).run(6, [board(1, 3, 1), mon(1, 3, 0)])
    m.down(5).run(4, [money_box(1, 3)]).drop(6).run(6, [mon(1, 3, 1)]).wall()
    m.run(6 + 8, gear_boxes(1, 3) + [board(1, 3, 2)]).up(3).run(8, [mon(1, 3, 2), relic(1, 3, 1)])
    m.drop(3).run(5, [relic(1, 3, 2)])
    m.down(4).zigzag(2, [[mon(1, 3, 3)], [mon(1, 3, 4)]])
    m.run(9, [random_box(1), mon(1, 3, 3), board(1, 3, 3)]).exit()
    return m


def stage_1_4():
    m = Route(1, 4, 'the first locked door: its key lies behind the spot where she lands')
    m.start(1)
    m.run(8, [board(1, 4, 1), money_box(1, 4)]).up(3).run(7, [mon(1, 4, 0)]).drop(4)
    m.run(6, [tutorial(6), gear_boxes(1, 4)[0]]).door_turn()
    m.run(6).run(5, [KEY, mon(1, 4, 1)]).wall()
    m.run(5 + 6 + 1).run(6, [mon(1, 4, 2), gear_boxes(1, 4)[1]]).down(3).run(6, [board(1, 4, 2)])
    m.run(6, [relic(1, 4, 1), relic(1, 4, 2)]).wall().run(3).drop(4, oneway=True)
    m.zigzag(3, [[mon(1, 4, 3)], [mon(1, 4, 4)], [mon(1, 4, 5)]])
    m.run(12, [random_box(1), mon(1, 4, 3), board(1, 4, 3)]).exit()
    return m


def stage_1_5():
    m = Route(1, 5, 'two locked doors and the goblin king at the bottom of the cave')
    m.start(-1)
    m.run(6, [board(1, 5, 1)]).down(3).run(8, [mon(1, 5, 0), money_box(1, 5)]).drop(3)
    m.run(5, [mon(1, 5, 1)]).door_turn()
    m.run(5).run(6, [KEY, gear_boxes(1, 5)[0]]).wall().run(6 + 5 + 1).run(6, [board(1, 5, 2)])
    m.up(4).run(8, [mon(1, 5, 2), relic(1, 5, 1)]).drop(5).run(4).door_turn()
    m.run(4).run(7, [relic(1, 5, 2), KEY]).wall().run(7 + 4 + 1).run(6, [mon(1, 5, 3)])
    m.down(2).zigzag(3, [[mon(1, 5, 3)], [mon(1, 5, 4)], [mon(1, 5, 5)]])
    m.run(7, [random_box(1), board(1, 5, 3)]).run(10, [mon(1, 5, 4), boss(1)]).exit()
    return m


# --- dungeon 2: the water temple ------------------------------------------------------------------
# Pools she wades through on her air, waterfalls that drop her into the pool below, and one-way
# tiles she walks over on the way out and falls through on the way back.

def stage_2_1():
    m = Route(2, 1, 'the first pool and the first waterfall')
    m.start(1)
    m.run(6, [board(2, 1, 1)]).run(4, skill_box(2, 1)).pool(10, items=[tutorial(7), money_box(2, 1)])
    m.run(6, [mon(2, 1, 0)]).waterfall(5, pool=6).run(6, [board(2, 1, 2), gear_boxes(2, 1)[0]])
    m.run(6).wall().run(4).drop(4, oneway=True).run(6, [mon(2, 1, 1)]).pool(8, items=[relic(2, 1, 1)])
    m.up(3).run(6, [relic(2, 1, 2), mon(2, 1, 2)]).waterfall(4).zigzag(1, [[mon(2, 1, 3)]])
    m.run(8, [random_box(2), board(2, 1, 3)])
    m.exit()
    return m


def stage_2_2():
    m = Route(2, 2, 'a cascade of falls and basins')
    m.start(-1)
    m.run(5, [tutorial(8)]).waterfall(4, pool=5).run(4, [board(2, 2, 1)]).waterfall(4, pool=8)
    m.run(5, [mon(2, 2, 0), money_box(2, 2)]).up(3).run(4).pool(12, items=gear_boxes(2, 2))
    m.run(5).wall().run(3).drop(5, oneway=True).run(6, [mon(2, 2, 1), relic(2, 2, 1)]).wall()
    m.run(2 + 6 + 8).up(2).run(6, [relic(2, 2, 2), board(2, 2, 2)]).waterfall(5, pool=10)
    m.zigzag(2, [[mon(2, 2, 3)], [mon(2, 2, 4)]]).run(8, [random_box(2), mon(2, 2, 2)]).exit()
    return m


def stage_2_3():
    m = Route(2, 3, 'flooded galleries: out over one-way tiles, back down through them')
    m.start(1)
    m.run(5, skill_box(2, 3)).pool(14, items=[board(2, 3, 1), money_box(2, 3)]).run(6).wall()
    m.run(4).drop(4, oneway=True).pool(6).run(10, [mon(2, 3, 0)]).wall()
    m.run(3).drop(4, oneway=True).run(10, gear_boxes(2, 3) + [board(2, 3, 2)]).up(4).run(5)
    m.waterfall(6, pool=12).run(4, [mon(2, 3, 1), relic(2, 3, 1)]).down(3).run(6, [relic(2, 3, 2)])
    m.wall().run(2).drop(4, oneway=True).zigzag(2, [[mon(2, 3, 3)], [mon(2, 3, 4)]])
    m.run(12, [random_box(2), mon(2, 3, 2), board(2, 3, 3)]).exit()
    return m


def stage_2_4():
    m = Route(2, 4, 'the deep cistern behind the great falls')
    m.start(-1)
    m.run(6, skill_box(2, 4) + [board(2, 4, 1)]).waterfall(7, pool=16).run(5, [money_box(2, 4)])
    m.up(5).run(6, [mon(2, 4, 0)]).run(5).wall().run(3).drop(6, oneway=True)
    m.pool(10, items=gear_boxes(2, 4) + [mon(2, 4, 1)]).waterfall(4, pool=6).run(8, [board(2, 4, 2)])
    m.up(3).run(8, [relic(2, 4, 1), relic(2, 4, 2)]).waterfall(5)
    m.zigzag(3, [[mon(2, 4, 3)], [mon(2, 4, 4)], [mon(2, 4, 5)]]).run(6, [mon(2, 4, 2)]).pool(8)
    m.run(6, [random_box(2), board(2, 4, 3)]).exit()
    return m


def stage_2_5():
    m = Route(2, 5, 'down the temple to the kraken lord\'s lake')
    m.start(1)
    m.run(6, [board(2, 5, 1)]).waterfall(5, pool=8).run(5, [money_box(2, 5), mon(2, 5, 0)]).up(3)
    m.run(8, gear_boxes(2, 5)).wall().run(5).drop(8, oneway=True).pool(12, items=[mon(2, 5, 1)])
    m.run(5, [relic(2, 5, 1)]).waterfall(6, pool=10).run(6, [relic(2, 5, 2), board(2, 5, 2)]).wall()
    m.run(3).drop(4, oneway=True).run(6, [mon(2, 5, 2)]).pool(20, items=[random_box(2), board(2, 5, 3)])
    m.zigzag(3, [[mon(2, 5, 3)], [mon(2, 5, 4)], [mon(2, 5, 5)]]).run(12, [mon(2, 5, 3), boss(2)]).exit()
    return m


# --- dungeon 3: the wind tower --------------------------------------------------------------------
# Tall maps climbed from the bottom: long switchback staircases, each landing walked out to its
# wall and back to the next flight; damage floors of both kinds on the landings.

def tower(m, floors, items):
    """Switchback floors: each (out, back, steps) is walked out to a wall, walked back and left
    up a staircase of the given length; items[k] are spread along floor k."""
    for k, (out, back, steps) in enumerate(floors):
        m.run(out, items[k] if k < len(items) else []).wall().run(back).up(steps)
    return m


def stage_3_1():
    m = Route(3, 1, 'the tower\'s first flights')
    m.start(1)
    tower(m, [(14, 6, 6), (16, 5, 7), (15, 6, 6), (16, 4, 8)],
          [[tutorial(9), trap(1, 3), board(3, 1, 1)] + skill_box(3, 1),
           [mon(3, 1, 0), money_box(3, 1)],
           [trap(2, 2), mon(3, 1, 1)] + gear_boxes(3, 1),
           [relic(3, 1, 1), board(3, 1, 2), relic(3, 1, 2)]])
    m.run(10, [mon(3, 1, 2), random_box(3), board(3, 1, 3)]).exit()
    return m


def stage_3_2():
    m = Route(3, 2, 'flights around a shaft she must not fall back into')
    m.start(-1)
    tower(m, [(16, 5, 8), (18, 7, 7), (14, 4, 9), (17, 6, 8), (15, 5, 7)],
          [[board(3, 2, 1), trap(1, 4), money_box(3, 2)],
           [mon(3, 2, 0)] + gear_boxes(3, 2),
           [trap(2, 3), mon(3, 2, 1), board(3, 2, 2)],
           [relic(3, 2, 1), mon(3, 2, 2)],
           [trap(1, 2), relic(3, 2, 2)]])
    m.run(6, [random_box(3)]).down(3).run(8, [mon(3, 2, 3), board(3, 2, 3)]).exit()
    return m


def stage_3_3():
    m = Route(3, 3, 'the long climb, with a one-way drop back to a lower gallery')
    m.start(1)
    tower(m, [(15, 5, 9), (17, 6, 8), (16, 5, 10)],
          [skill_box(3, 3) + [trap(1, 3), board(3, 3, 1)],
           [mon(3, 3, 0), trap(2, 4), money_box(3, 3)],
           gear_boxes(3, 3) + [mon(3, 3, 1)]])
    m.run(12, [board(3, 3, 2), relic(3, 3, 1)]).wall().run(4).drop(4, oneway=True)
    m.run(5, [mon(3, 3, 2)]).wall()
    m.run(5 + 4).up(7).run(6, [relic(3, 3, 2), trap(2, 2)]).wall().run(3).up(6)
    m.run(10, [random_box(3), mon(3, 3, 3), board(3, 3, 3)])
    m.exit()
    return m


def stage_3_4():
    m = Route(3, 4, 'six flights and a gallery of damage floors')
    m.start(-1)
    tower(m, [(16, 6, 8), (16, 5, 9), (15, 6, 8), (18, 5, 9), (16, 6, 8), (15, 5, 9)],
          [[board(3, 4, 1), money_box(3, 4), trap(1, 3)],
           [mon(3, 4, 0), gear_boxes(3, 4)[0]],
           [trap(2, 3), mon(3, 4, 1), gear_boxes(3, 4)[1]],
           [board(3, 4, 2), relic(3, 4, 1), trap(1, 2), trap(2, 2)],
           [mon(3, 4, 2), relic(3, 4, 2)],
           [trap(2, 4), mon(3, 4, 3)]])
    m.run(10, [random_box(3), board(3, 4, 3)]).exit()
    return m


def stage_3_5():
    m = Route(3, 5, 'to the top of the tower, where its warden waits')
    m.start(1)
    tower(m, [(16, 5, 9), (17, 6, 9), (15, 5, 10), (17, 6, 9), (16, 5, 10), (15, 6, 9)],
          [[board(3, 5, 1), trap(1, 3), money_box(3, 5)],
           [mon(3, 5, 0), trap(2, 3)],
           gear_boxes(3, 5) + [mon(3, 5, 1), board(3, 5, 2)],
           [trap(1, 4), relic(3, 5, 1)],
           [mon(3, 5, 2), trap(2, 2), relic(3, 5, 2)],
           [mon(3, 5, 3), random_box(3)]])
    m.run(14, [board(3, 5, 3), mon(3, 5, 4), boss(3)]).exit()
    return m


# --- dungeon 4: the star ship -----------------------------------------------------------------------
# Decks joined by lifts (up), chutes (down) and belts (with her or against her), locked doors with
# their keys behind her. Lifts that turn her (flipX) only run while she faces right, chutes that
# set her at their far edge (flipX) only while she faces left: the other way the walkway would
# push her off it.

def stage_4_1():
    m = Route(4, 1, 'first deck: belts, a lift that turns her and a chute')
    m.start(1)
    m.run(5, [tutorial(10), board(4, 1, 1)]).conveyor(6).run(5, [money_box(4, 1)]).lift(4, flip_x=True)
    m.run(8, [mon(4, 1, 0)]).conveyor(5, flip_y=True).run(7, gear_boxes(4, 1)).chute(6, flip_x=True)
    m.run(6, [board(4, 1, 2)]).run(4).conveyor(4, against=True).run(4 + 4).drop(4, oneway=True)
    m.run(8, [relic(4, 1, 1), mon(4, 1, 1), relic(4, 1, 2)]).run(3).lift(3)
    m.zigzag(1, [[mon(4, 1, 3)]]).run(12, [random_box(4), mon(4, 1, 2), board(4, 1, 3)]).exit()
    return m


def stage_4_2():
    m = Route(4, 2, 'the cargo hold: belts both ways and a locked bulkhead')
    m.start(-1)
    m.run(6, skill_box(4, 2) + [board(4, 2, 1)]).conveyor(5, flip_y=True).run(4, [mon(4, 2, 0)])
    m.chute(5, flip_x=True).run(4).door_turn()
    m.run(4).run(6, [KEY, money_box(4, 2)]).wall().run(6 + 4 + 1).run(6, gear_boxes(4, 2))
    m.conveyor(6, flip_x=True).run(4, [mon(4, 2, 1)]).lift(6, flip_y=True).run(8, [board(4, 2, 2)])
    m.run(3).conveyor(5, against=True).run(5).drop(5, oneway=True).run(2).wall()
    m.run(2).zigzag(2, [[mon(4, 2, 3)], [mon(4, 2, 4)]])
    m.run(10, [relic(4, 2, 1), relic(4, 2, 2), mon(4, 2, 2)]).run(4, [random_box(4)]).exit()
    return m


def stage_4_3():
    m = Route(4, 3, 'engine decks stacked up a lift shaft')
    m.start(1)
    m.run(6, [board(4, 3, 1), money_box(4, 3)]).lift(5).run(6, [mon(4, 3, 0)]).conveyor(5)
    m.run(4).lift(5, flip_x=True, flip_y=True).run(10, gear_boxes(4, 3) + [board(4, 3, 2)])
    m.conveyor(6, flip_y=True).run(3, [mon(4, 3, 1)]).chute(4, flip_x=True).run(5).door_turn()
    m.run(5).run(6, [KEY, relic(4, 3, 1)]).wall().run(6 + 5 + 1).run(5, [relic(4, 3, 2)])
    m.conveyor(4, flip_x=True).run(4).up(3).zigzag(2, [[mon(4, 3, 3)], [mon(4, 3, 4)]])
    m.run(8, [mon(4, 3, 2), random_box(4), board(4, 3, 3)]).exit()
    return m


def stage_4_4():
    m = Route(4, 4, 'the reactor ring: a belt that throws her back, two bulkheads')
    m.start(-1)
    m.run(6, skill_box(4, 4) + [board(4, 4, 1)]).lift(4, flip_y=True).run(6, [money_box(4, 4)])
    m.run(3).door_turn().run(3 + 6).run(4, [mon(4, 4, 0), KEY]).wall().run(4 + 6 + 3 + 1)
    m.conveyor(5, flip_x=True).run(6, gear_boxes(4, 4))
    m.chute(6, flip_x=True).run(5, [board(4, 4, 2)]).run(3).conveyor(4, against=True, flip_y=True)
    m.run(4 + 3 + 2).drop(4, oneway=True).run(6, [mon(4, 4, 1), relic(4, 4, 1)]).door_turn()
    m.run(6).run(5, [KEY, relic(4, 4, 2)]).wall().run(5 + 6 + 1).run(4).lift(6, flip_x=True)
    m.run(10, [mon(4, 4, 2), random_box(4), board(4, 4, 3)]).exit()
    return m


def stage_4_5():
    m = Route(4, 5, 'through every deck to the mother core')
    m.start(1)
    m.run(6, [board(4, 5, 1)]).conveyor(6, flip_x=True).lift(5, flip_y=True).run(6, [money_box(4, 5)])
    m.run(4).door_turn().run(4 + 6).run(5, [KEY, mon(4, 5, 0)]).wall().run(5 + 6 + 4 + 1)
    m.run(6, gear_boxes(4, 5)).chute(6).run(6, [board(4, 5, 2)]).run(3).conveyor(5, against=True)
    m.run(5 + 3 + 2).chute(5, flip_x=True, flip_y=True).run(6, [relic(4, 5, 1), mon(4, 5, 1)])
    m.conveyor(6, flip_y=True).run(4, [relic(4, 5, 2)]).down(3).run(6).lift(7, flip_y=True)
    m.run(6, [random_box(4), board(4, 5, 3)]).run(14, [mon(4, 5, 2), boss(4)]).exit()
    return m


# --- dungeon 5: the magic forest --------------------------------------------------------------------
# Islands joined by warps of several types, some lifting her to higher ground, some dropping her
# into hollows; damage floors and shooting monsters on the islands.

def stage_5_1():
    m = Route(5, 1, 'three islands and two warp pairs')
    m.start(1)
    m.run(6, [tutorial(11), board(5, 1, 1)]).run(6, [money_box(5, 1)]).warp(1, 6, -6)
    m.run(10, [mon(5, 1, 0), trap(1, 2)] + gear_boxes(5, 1)).up(3).run(5, [board(5, 1, 2)])
    m.warp(2, 6, 8).run(8, [relic(5, 1, 1), mon(5, 1, 1), relic(5, 1, 2)]).drop(3)
    m.zigzag(1, [[mon(5, 1, 3)]]).run(10, [random_box(5), mon(5, 1, 2), board(5, 1, 3)]).exit()
    return m


def stage_5_2():
    m = Route(5, 2, 'warps that send her back across the map')
    m.start(-1)
    m.run(6, skill_box(5, 2) + [board(5, 2, 1)]).down(3).run(6, [money_box(5, 2)]).warp(1, 30, -8)
    m.run(8, [mon(5, 2, 0), trap(2, 2)]).wall().run(4).drop(4, oneway=True)
    m.run(6, gear_boxes(5, 2) + [board(5, 2, 2)]).warp(2, -20, 10)
    m.run(8, [mon(5, 2, 1), relic(5, 2, 1)]).up(4).run(4, [relic(5, 2, 2)]).warp(3, 12, 6)
    m.zigzag(2, [[mon(5, 2, 3)], [mon(5, 2, 4), trap(2, 2)]])
    m.run(10, [random_box(5), mon(5, 2, 2), board(5, 2, 3)]).exit()
    return m


def stage_5_3():
    m = Route(5, 3, 'hollows and hills in the forest, three warp colours')
    m.start(1)
    m.run(5, [board(5, 3, 1)]).up(4).run(6, [money_box(5, 3), trap(1, 3)]).warp(3, 8, 7)
    m.run(6, [mon(5, 3, 0)]).down(3).run(6, gear_boxes(5, 3)).wall().run(3).up(4)
    m.run(6, [board(5, 3, 2), mon(5, 3, 1)]).warp(1, -14, -8).run(7, [relic(5, 3, 1), trap(2, 2)])
    m.drop(4).run(6, [relic(5, 3, 2)]).warp(2, -10, 6)
    m.zigzag(2, [[mon(5, 3, 3)], [mon(5, 3, 4), trap(2, 2)]])
    m.run(10, [mon(5, 3, 2), random_box(5), board(5, 3, 3)]).exit()
    return m


def stage_5_4():
    m = Route(5, 4, 'the witch\'s garden: warps up, warps down, poison beds between')
    m.start(-1)
    m.run(6, skill_box(5, 4) + [board(5, 4, 1)]).run(4, [trap(2, 3)]).warp(1, -8, -9)
    m.run(8, [money_box(5, 4), mon(5, 4, 0)]).up(3).run(6).wall().run(3).drop(6, oneway=True)
    m.run(6, gear_boxes(5, 4) + [trap(1, 2)]).warp(2, 26, 0).run(6, [board(5, 4, 2), mon(5, 4, 1)])
    m.down(4).run(6, [relic(5, 4, 1), relic(5, 4, 2)]).warp(3, -12, -10)
    m.run(10, [trap(2, 2), mon(5, 4, 2), random_box(5), board(5, 4, 3)]).exit()
    return m


def stage_5_5():
    m = Route(5, 5, 'the grand witch\'s maze of warps')
    m.start(1)
    m.run(6, [board(5, 5, 1), money_box(5, 5)]).warp(1, 10, -8).run(6, [mon(5, 5, 0), trap(1, 2)])
    m.up(3).run(6, gear_boxes(5, 5)).warp(2, -30, 12).run(8, [board(5, 5, 2), trap(2, 3)])
    m.wall().run(3).drop(4, oneway=True).run(8, [mon(5, 5, 1), relic(5, 5, 1)])
    m.warp(3, 14, -14).run(6, [relic(5, 5, 2), trap(2, 2)]).down(3).run(4, [random_box(5)])
    m.zigzag(3, [[mon(5, 5, 3)], [mon(5, 5, 4), trap(2, 2)], [mon(5, 5, 5)]])
    # The witch stands back from the exit: her picture is wide enough to reach the start above.
    m.run(12, [mon(5, 5, 2), boss(5), board(5, 5, 3)]).exit()
    return m


# --- dungeon 6: the masked castle -------------------------------------------------------------------
# Everything met so far in one keep: staircases both ways, one-way floors, moats, locked doors with
# keys behind her, lava floors, warps, a lift and a belt, and the castle's wandering champions.

def stage_6_1():
    m = Route(6, 1, 'the castle gate: moat, stairs and a locked door')
    m.start(1)
    m.run(5, [tutorial(12), board(6, 1, 1)]).run(4, skill_box(6, 1)).pool(6).up(4)
    m.run(6, [money_box(6, 1), trap(3, 2)]).drop(3).run(4).door_turn()
    m.run(4).run(6, [KEY, mon(6, 1, 0)]).wall().run(6 + 4 + 1)
    m.run(6, gear_boxes(6, 1) + [board(6, 1, 2)])
    m.warp(1, 8, -6).run(8, [relic(6, 1, 1), relic(6, 1, 2), mon(6, 1, 1)]).down(4)
    m.zigzag(1, [[mon(6, 1, 3)]]).run(10, [random_box(6), trap(3, 2), board(6, 1, 3)]).exit()
    return m


def stage_6_2():
    m = Route(6, 2, 'the great hall: belts, lava and the first tower stair')
    m.start(-1)
    m.run(6, skill_box(6, 2) + [board(6, 2, 1)]).conveyor(5).run(4, [trap(3, 2)]).up(6)
    m.run(8, [money_box(6, 2), mon(6, 2, 0)]).wall().run(4).drop(8, oneway=True)
    m.run(6, gear_boxes(6, 2)).waterfall(4, pool=6).run(4, [board(6, 2, 2)]).door_turn()
    m.run(4 + 6).run(4, [KEY]).wall().run(4 + 6 + 4 + 1).run(6, [relic(6, 2, 1), mon(6, 2, 1)])
    m.warp(2, 10, 6).run(8, [relic(6, 2, 2), trap(3, 3)])
    m.zigzag(2, [[mon(6, 2, 3)], [mon(6, 2, 4), trap(3, 2)]])
    m.run(6, [random_box(6), mon(6, 2, 2), board(6, 2, 3)]).exit()
    return m


def stage_6_3():
    m = Route(6, 3, 'the armoury, where a champion of any dungeon may stand')
    m.start(1)
    m.run(6, [board(6, 3, 1)]).run(6, [('monster', {'id': 9000})]).up(5).run(6, [money_box(6, 3)])
    m.lift(4).run(6, [trap(3, 2), mon(6, 3, 0)]).run(4).door_turn()
    m.run(4 + 6).run(5, [KEY] + gear_boxes(6, 3)).wall().run(5 + 6 + 4 + 1).run(6, [board(6, 3, 2)])
    # The knight beyond the moat patrols; it stands far enough back not to wade in and fight her
    # under water.
    m.warp(3, 6, 8).run(6, [relic(6, 3, 1)]).pool(8).run(12, [mon(6, 3, 1)]).wall().run(3)
    m.drop(4, oneway=True).run(6, [relic(6, 3, 2), trap(3, 2)]).down(3)
    m.zigzag(2, [[mon(6, 3, 3)], [mon(6, 3, 4), trap(3, 2)]])
    m.run(10, [random_box(6), mon(6, 3, 2), board(6, 3, 3)]).exit()
    return m


def stage_6_4():
    m = Route(6, 4, 'the keep\'s towers and their champions')
    m.start(-1)
    m.run(6, [board(6, 4, 1), money_box(6, 4)]).up(7).run(6, [trap(3, 2), ('monster', {'id': 9000})])
    m.run(4).wall().run(3).up(6).run(6, gear_boxes(6, 4)).warp(1, -10, 14)
    m.run(6, [mon(6, 4, 0), board(6, 4, 2)]).drop(3).run(4).door_turn()
    m.run(4).run(5, [KEY, relic(6, 4, 1)]).wall().run(5 + 4 + 1).conveyor(5, flip_y=True)
    m.run(4, [mon(6, 4, 1)]).waterfall(4, pool=5).run(6, [relic(6, 4, 2), trap(3, 2)])
    m.zigzag(3, [[mon(6, 4, 3)], [mon(6, 4, 4), trap(3, 2)], [mon(6, 4, 5)]])
    m.run(6, [('monster', {'id': 9000}), random_box(6), board(6, 4, 3)]).exit()
    return m


def stage_6_5():
    m = Route(6, 5, 'the throne room of the masked demon lord')
    m.start(1)
    m.run(6, [board(6, 5, 1), money_box(6, 5)]).up(5).run(6, [trap(3, 2), mon(6, 5, 0)])
    m.warp(2, 8, -6).run(6, gear_boxes(6, 5)).drop(3).run(4).door_turn()
    m.run(4).run(6, [KEY, relic(6, 5, 1)]).wall().run(6 + 4 + 1).run(6, [mon(6, 5, 1), board(6, 5, 2)])
    m.down(4).pool(6).run(4, [relic(6, 5, 2)]).up(3).run(8, [boss(6), random_box(6)])
    m.run(3).wall().run(4).drop(5, oneway=True).run(8, [trap(3, 2), board(6, 5, 3)])
    m.zigzag(3, [[mon(6, 5, 3)], [mon(6, 5, 4), trap(3, 2)], [mon(6, 5, 5)]])
    m.run(14, [('monster', {'id': 9901, 'type': 'BigBoss'})]).exit()
    return m


# --- dungeon 7: the rare stage ----------------------------------------------------------------------

def stage_7_7():
    m = Route(7, 7, 'the last battle: rainbow boxes along a broken bridge')
    m.start(1)
    m.run(6, [board(7, 7, 1), ('box', {'kind': 3, 'from': 1000, 'to': 3000})]).run(6, [mon(7, 7, 0)])
    m.up(4).run(8, [('box', {'kind': 5, 'item': 1}), mon(7, 7, 1)]).drop(4)
    m.run(8, [board(7, 7, 2), mon(7, 7, 2)]).down(3).run(8, [('box', {'kind': 5, 'item': 2})])
    m.zigzag(2, [[mon(7, 7, 3)], [mon(7, 7, 4)]])
    m.run(12, [board(7, 7, 3), mon(7, 7, 3), ('monster', {'id': 1007, 'type': 'Boss'})]).exit()
    return m


def build_all():
    out = []
    for d in range(1, 7):
        for s in range(1, 6):
            m = globals()['stage_%d_%d' % (d, s)]()
            names = [('stage%d_%d.map' % (d, s), False)]
            if d == 3:
                names.append(('stage%d_%d_map.map' % (d, s), True))
            out.append((m, names))
    out.append((stage_7_7(), [('stage7_7.map', False)]))
    return out


if __name__ == '__main__':
    for route, names in build_all():
        for name, viewer in names:
            with open(os.path.join(HERE, name), 'w') as f:
                f.write(route.text(viewer))
