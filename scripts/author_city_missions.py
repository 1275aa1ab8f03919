#!/usr/bin/env python3
"""Writes the City's mission templates (assets/missions/KAMO_Mission_*.json)
from the City layout: routes are given as street crossings [x line, z line]
in driving order, like the layout's loops, and every point lies on the
centre of the right-hand lane at the road's height. Run it again after the
layout changes; the tests check that every gate, cone, waypoint and start
lies on a street."""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
LAYOUT = json.load(open(os.path.join(ROOT, "city", "layout.json")))
XS = [s[0] for s in LAYOUT["streets"]["x"]]
XW = [s[1] for s in LAYOUT["streets"]["x"]]
ZS = [s[0] for s in LAYOUT["streets"]["z"]]
ZW = [s[1] for s in LAYOUT["streets"]["z"]]
H = LAYOUT["heights"]  # one row per z line, west to east


def height(x, z):
    def locate(lines, v):
        if v <= lines[0]:
            return 0, 0.0
        if v >= lines[-1]:
            return len(lines) - 2, 1.0
        i = max(k for k in range(len(lines) - 1) if lines[k] <= v)
        return i, (v - lines[i]) / (lines[i + 1] - lines[i])
    i, tx = locate(XS, x)
    k, tz = locate(ZS, z)
    h0 = H[k][i] + (H[k][i + 1] - H[k][i]) * tx
    h1 = H[k + 1][i] + (H[k + 1][i + 1] - H[k + 1][i]) * tx
    return h0 + (h1 - h0) * tz


def r(v):
    return round(v, 2)


def lane_corners(corners, closed):
    """The right-hand lane's corner points (x, z) of a route through crossings."""
    pts = [(XS[a], ZS[b]) for a, b in corners]
    n = len(pts)

    def side(k):
        a, b = corners[k], corners[(k + 1) % n]
        d = (pts[(k + 1) % n][0] - pts[k][0], pts[(k + 1) % n][1] - pts[k][1])
        length = math.hypot(*d)
        d = (d[0] / length, d[1] / length)
        off = (XW[a[0]] if a[0] == b[0] else ZW[a[1]]) * 0.25
        return d, off

    out = []
    for k in range(n):
        if not closed and k in (0, n - 1):
            d, off = side(0 if k == 0 else n - 2)
            out.append((pts[k][0] + d[1] * off, pts[k][1] - d[0] * off))
            continue
        dIn, oIn = side((k - 1) % n)
        dOut, oOut = side(k)
        rIn, rOut = (dIn[1], -dIn[0]), (dOut[1], -dOut[0])
        out.append((pts[k][0] + rIn[0] * oIn + rOut[0] * oOut, pts[k][1] + rIn[1] * oIn + rOut[1] * oOut))
    return out


def densify(points, closed, spacing):
    """Points along the polyline at most `spacing` apart, corners kept, in order."""
    out = []
    n = len(points)
    for k in range(n if closed else n - 1):
        a, b = points[k], points[(k + 1) % n]
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        steps = max(1, math.ceil(length / spacing))
        for s in range(steps):
            t = s / steps
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    if not closed:
        out.append(points[-1])
    return out


def yaw_of(d):
    return math.degrees(math.atan2(d[0], d[1]))


def along(points, distance):
    """The point `distance` metres along an open polyline and the direction there."""
    for k in range(len(points) - 1):
        a, b = points[k], points[k + 1]
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        if distance <= length:
            t = distance / length
            d = ((b[0] - a[0]) / length, (b[1] - a[1]) / length)
            return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t), d
        distance -= length
    a, b = points[-2], points[-1]
    length = math.hypot(b[0] - a[0], b[1] - a[1])
    return b, ((b[0] - a[0]) / length, (b[1] - a[1]) / length)


def pose(p, d, lift):
    return {"position": [r(p[0]), r(height(p[0], p[1]) + lift), r(p[1])], "rotation": [0, r(yaw_of(d)), 0]}


def waypoint_path(name, loop_points, start_index):
    pts = loop_points[start_index:] + loop_points[:start_index]
    return {"name": name, "components": [{"type": "ZEVO_AIWaypointsContainer"}],
            "children": [{"name": "Waypoint_%d" % i, "position": [r(p[0]), r(height(p[0], p[1]) + 0.5), r(p[1])],
                          "components": [{"type": "ZEVO_Waypoint"}]} for i, p in enumerate(pts)]}


def first_ahead(points, start, d, gap):
    """Index of the first point at least `gap` metres ahead of `start` along direction d on the start's side."""
    best = None
    for i, p in enumerate(points):
        ahead = (p[0] - start[0]) * d[0] + (p[1] - start[1]) * d[1]
        across = abs((p[0] - start[0]) * d[1] - (p[1] - start[1]) * d[0])
        if ahead >= gap and across < 1.0 and (best is None or ahead < best[1]):
            best = (i, ahead)
    return best[0]


def offset(p, d, forward, right):
    return (p[0] + d[0] * forward + d[1] * right, p[1] + d[1] * forward - d[0] * right)


def template(name, comment, components, children):
    return {"type": "ObjectTemplate", "$comment": comment,
            "root": {"name": name, "active": False, "components": components, "children": children}}


def race(name, title, corners, start_along, finish_along, reward, time, racers):
    lane = lane_corners(corners, True)
    loop = densify(lane, True, 30.0)
    open_lane = lane + [lane[0]]
    grid, d = along(open_lane, start_along)
    finish, fd = along(open_lane, finish_along)
    w0 = first_ahead(loop, grid, d, 25.0)
    # Two rows on the two lanes of the carriageway's half: racers in front, the player beside the last.
    spots = [offset(grid, d, 0, -1.6), offset(grid, d, 0, 1.6), offset(grid, d, -9, 1.6)]
    children = [waypoint_path("Race Path", loop, w0),
                dict(name="Start Position", **pose(offset(grid, d, -9, -1.6), d, 0.4))]
    for i, (tmpl, spot) in enumerate(zip(racers, spots)):
        children.append(dict(name="Racer %d" % (i + 1), template=tmpl, **pose(spot, d, 0.6)))
    children.append(dict(name="Finish Line", **pose(finish, fd, 0.0),
                         components=[{"type": "BoxCollider", "isTrigger": True, "center": [0, 2.5, 0], "size": [16, 5, 3]},
                                     {"type": "KAMO_MissionObjective_Race_Finisher"}],
                         children=[{"name": "Banner", "position": [0, 5.2, 0], "components": [
                             {"type": "MeshFilter", "procedural": {"shape": "box", "size": [16, 0.8, 0.3]}},
                             {"type": "MeshRenderer", "materials": [[0.95, 0.95, 0.95, 1]]}]}]))
    comp = {"type": "KAMO_MissionObjective_Race", "startMissionInstantly": False, "countDown": 3, "timeLimited": True,
            "time": time, "misssionStartInfo": "Win The Race!", "missionCompletedInfo": "Race Won!", "reward": reward,
            "transportToThisLocation": "Start Position", "waypointPath": "Race Path",
            "finisher": "Finish Line:KAMO_MissionObjective_Race_Finisher"}
    g = children[1]["position"]
    return template(name, "%s: a race against three computer-driven racers. Place it at the world origin (its objects are in City coordinates). The grid and the player's start are at (%s, %s, %s); the finish line is %d m along the route." % (title, g[0], g[1], g[2], finish_along - start_along), [comp], children)


def checkpoint(name, title, corners, start_along, first_gate, gate_gap, gates, reward, time):
    lane = lane_corners(corners, False)
    start, d = along(lane, start_along)
    children = [dict(name="Start Position", **pose(start, d, 0.4))]
    for i in range(gates):
        p, gd = along(lane, start_along + first_gate + i * gate_gap)
        children.append(dict(name="Gate %d" % (i + 1), template="KAMO_CheckpointGate", **pose(p, gd, 0.0)))
    comp = {"type": "KAMO_MissionObjective_Checkpoint", "startMissionInstantly": False, "countDown": 3,
            "timeLimited": True, "time": time, "misssionStartInfo": "Pass All Checkpoints Before The Time Runs Out!",
            "missionCompletedInfo": "Checkpoints Cleared!", "reward": reward, "transportToThisLocation": "Start Position"}
    s = children[0]["position"]
    return template(name, "%s: %d gates, each adding 3 seconds. Place it at the world origin (its objects are in City coordinates). The run starts at (%s, %s, %s)." % (title, gates, s[0], s[1], s[2]), [comp], children)


def trailblazer(name, title, corners, start_along, first_cone, cone_gap, cones, swing, reward, time):
    lane = lane_corners(corners, False)
    start, d = along(lane, start_along)
    children = [dict(name="Start Position", **pose(start, d, 0.4))]
    for i in range(cones):
        p, cd = along(lane, start_along + first_cone + i * cone_gap)
        p = offset(p, cd, 0, swing if i % 2 else -swing)
        children.append(dict(name="Cone %d" % (i + 1), template="KAMO_TrailblazerCone", **pose(p, cd, 0.375)))
    comp = {"type": "KAMO_MissionObjective_Trailblazer", "startMissionInstantly": False, "countDown": 3,
            "timeLimited": True, "time": time, "misssionStartInfo": "Hit All Cones Before The Time Runs Out!",
            "missionCompletedInfo": "All Cones Down!", "reward": reward, "transportToThisLocation": "Start Position"}
    s = children[0]["position"]
    return template(name, "%s: %d cones in a slalom, each adding 2 seconds. Place it at the world origin (its objects are in City coordinates). The run starts at (%s, %s, %s)." % (title, cones, s[0], s[1], s[2]), [comp], children)


def pursuit(name, title, corners, target_along, reward, time):
    lane = lane_corners(corners, True)
    loop = densify(lane, True, 30.0)
    open_lane = lane + [lane[0]]
    target, d = along(open_lane, target_along)
    w0 = first_ahead(loop, target, d, 25.0)
    start, _ = along(open_lane, target_along - 45)
    children = [waypoint_path("Pursuit Path", loop, w0),
                dict(name="Start Position", **pose(start, d, 0.4)),
                dict(name="Target", template="KAMO_PursuitTarget_Van", **pose(target, d, 0.6))]
    comp = {"type": "KAMO_MissionObjective_Pursuit", "startMissionInstantly": False, "countDown": 3,
            "timeLimited": True, "time": time, "misssionStartInfo": "Take Him Out!",
            "missionCompletedInfo": "Target Down!", "reward": reward, "transportToThisLocation": "Start Position",
            "waypointPath": "Pursuit Path"}
    s = children[1]["position"]
    return template(name, "%s: wreck the fleeing van before the time runs out. Place it at the world origin (its objects are in City coordinates). The chase starts at (%s, %s, %s), the van 45 m ahead." % (title, s[0], s[1], s[2]), [comp], children)


MISSIONS = {
    # Up the arterial from the gas station, right along the downtown boulevard to the finish.
    "KAMO_Mission_Race_1": race("KAMO_Mission_Race_1", "Arterial Sprint", [[6, 1], [6, 7], [9, 7], [9, 1]],
                                50, 50 + 660 + 200, 7500, 100,
                                ["KAMO_Racer_Hatchback", "KAMO_Racer_Pickup", "KAMO_Racer_Coupe"]),
    # Along the north side of the ring road, round its north-east corner and down the east side.
    "KAMO_Mission_Race_2": race("KAMO_Mission_Race_2", "Ring Road Run", [[0, 0], [0, 13], [13, 13], [13, 0]],
                                1553 + 480, 1553 + 480 + 1650, 10000, 135,
                                ["KAMO_Racer_Coupe", "KAMO_Racer_Coupe", "KAMO_Racer_Pickup"]),
    # North up the arterial, then left along the street at z = -60.
    "KAMO_Mission_Checkpoint_1": checkpoint("KAMO_Mission_Checkpoint_1", "Arterial Gates", [[6, 2], [6, 6], [3, 6]],
                                            30, 75, 80, 8, 3000, 25),
    # South along the east avenue, then right along the street at z = -540.
    "KAMO_Mission_Checkpoint_2": checkpoint("KAMO_Mission_Checkpoint_2", "East Avenue Gates", [[11, 7], [11, 2], [8, 2]],
                                            20, 70, 90, 9, 4000, 25),
    # A slalom along the north street at z = 660.
    "KAMO_Mission_Trailblazer_1": trailblazer("KAMO_Mission_Trailblazer_1", "North Street Slalom", [[1, 12], [6, 12]],
                                              80, 45, 16, 10, 1.4, 2500, 12),
    # The van flees round the City's pursuit loop from the west avenue.
    "KAMO_Mission_Pursuit_1": pursuit("KAMO_Mission_Pursuit_1", "West Avenue Chase",
                                      [[1, 1], [1, 12], [6, 12], [6, 7], [11, 7], [11, 1]], 180, 8000, 120),
}

if __name__ == "__main__":
    for name, data in MISSIONS.items():
        with open(os.path.join(ROOT, "missions", name + ".json"), "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
        print(name, data["$comment"])
