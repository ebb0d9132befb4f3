#pragma once

/// The game's formulas. Each is computed with exactly the types and in the order the balance was
/// tuned with: single precision where noted, truncation toward zero back to int.
class TZMathUtils {
public:
    /// Total experience at which `level` begins: 2 * level^2 (saturates beyond the int range).
    static int getNextExp(int level);
    /// A frame count in seconds (60 frames a second), in single precision.
    static float getSpeedDisplay(int frames);
    /// The shown value of an item: base + forge level + plus - 1.
    static int getTotalParameter(int base, int level, int plus);
    /// Whether a blow with this hit rate lands against this evasion.
    static bool isHit(int hitRate, int evadeRate);
    /// Damage of a blow, never below 0; the attack is scaled by a whole percentage in [minRate, maxRate).
    static int getDamage(int attack, int defense, int minRate, int maxRate);
    /// A random number from 0 to n - 1; 0 when n is 0 or less.
    static int get_random_mt(int n);
    /// True with a chance of 1 in 100.
    static bool isTicketGet();
    /// Attribute factor of a blow: 1.25 for an advantage, 0.9 for a disadvantage, else 1.0.
    static float chk_attribute(int attackerAttribute, int defenderAttribute);

    /// The hit threshold isHit compares a 0..9999 roll against (exposed for tests and tools).
    static int hitThreshold(int hitRate, int evadeRate);
    /// Truncates toward zero; a NaN gives 0 and an out-of-range value the nearest int bound.
    static int truncateToInt(double value);
};
