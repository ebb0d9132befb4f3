#pragma once

/// The kind of a damage floor: the id of its row in the trap table, which also picks its pictures.
using TrapType = int;
