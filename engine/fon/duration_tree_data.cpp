// The built-in duration tree: nine subtrees, stored one after the other in
// the order the subtree choice numbers them.
//
// Written by tools/durationdata, which grows each subtree as a regression tree
// on the phoneme durations measured in the recordings of the listening voice
// Elena (Debian's asterisk-core-sounds-es-wav, aligned phone by phone when
// the voice is made), expressed at the normal rate the tree is read for, with
// the vectors the engine's own FON computes for their texts; do not edit by
// hand (the README says how to write it again). The first six nodes of
// subtree 1 are fixed and carried over as they are.
#include "fon/duration_tree.h"

namespace {

constexpr FonDurationNode leaf(uint16_t ms) { return {ms, -1, -1, 0, FON_TREE_LEAF, FON_TREE_LEAF}; }

// Holds when the feature is below the threshold.
constexpr FonDurationNode below(uint16_t ms, uint8_t feature, uint16_t threshold, int16_t yes, int16_t no) {
    return {ms, yes, no, threshold, FON_TREE_THRESHOLD, feature};
}

// Holds when the feature's value is not among the mask's bits (0x8000 is
// value 0, 0x4000 value 1, ...).
constexpr FonDurationNode outside(uint16_t ms, uint8_t feature, uint16_t mask, int16_t yes, int16_t no) {
    return {ms, yes, no, mask, FON_TREE_MASK, feature};
}

constexpr uint16_t kSubtreeSizes[FON_DURATION_SUBTREES] = {57, 359, 55, 471, 141, 245, 377, 99, 527};

// The writer lays out one node a line.
// clang-format off
constexpr FonDurationNode kNodes[] = {
    // Subtree 1.
    outside(128, 16, 0x7FC0, 1, 26),  // 0: j+2 class
    outside(159, 8, 0xB0C0, 2, 13),  // 1: j class
    below(170, 29, 3, 3, 4),  // 2: word stresses
    leaf(183),  // 3
    outside(167, 5, 0xFD00, 5, 6),  // 4: j-1 place
    leaf(144),  // 5
    below(165, 9, 6, 7, 8),  // 6: j place
    leaf(152),  // 7
    outside(169, 29, 0x1CB4, 9, 12),  // 8: word stresses
    below(178, 9, 7, 10, 11),  // 9: j place
    leaf(176),  // 10
    leaf(185),  // 11
    outside(165, 5, 0x4D00, 14, 21),  // 12: j-1 place
    outside(166, 1, 0x5900, 22, 25),  // 13: j-2 place
    below(171, 25, 5, 15, 18),  // 14: word syllables
    below(176, 25, 3, 16, 17),  // 15: word syllables
    leaf(180),  // 16
    leaf(175),  // 17
    outside(167, 0, 0x2100, 19, 20),  // 18: j-2 class
    leaf(168),  // 19
    leaf(162),  // 20
    leaf(157),  // 21
    below(171, 0, 7, 23, 24),  // 22: j-2 class
    leaf(176),  // 23
    leaf(173),  // 24
    outside(157, 5, 0x1100, 27, 34),  // 25: j-1 place
    below(153, 11, 2, 35, 52),  // 26: j voicing
    outside(155, 29, 0x6600, 28, 29),  // 27: word stresses
    leaf(159),  // 28
    outside(152, 0, 0x24C0, 30, 31),  // 29: j-2 class
    leaf(154),  // 30
    outside(148, 25, 0x2800, 32, 33),  // 31: word syllables
    leaf(148),  // 32
    leaf(145),  // 33
    leaf(152),  // 34
    outside(158, 29, 0x1080, 36, 49),  // 35: word stresses
    outside(164, 5, 0x1300, 37, 38),  // 36: j-1 place
    leaf(171),  // 37
    below(162, 8, 3, 39, 40),  // 38: j class
    leaf(159),  // 39
    outside(163, 32, 0x2800, 41, 44),  // 40: phrases in sentence
    outside(166, 0, 0x2400, 42, 43),  // 41: j-2 class
    leaf(169),  // 42
    leaf(166),  // 43
    below(160, 4, 9, 45, 48),  // 44: j-1 class
    outside(161, 29, 0x4F00, 46, 47),  // 45: word stresses
    leaf(163),  // 46
    leaf(159),  // 47
    leaf(158),  // 48
    below(152, 9, 8, 50, 51),  // 49: j place
    leaf(152),  // 50
    leaf(146),  // 51
    outside(134, 1, 0x4100, 53, 56),  // 52: j-2 place
    below(130, 0, 3, 54, 55),  // 53: j-2 class
    leaf(128),  // 54
    leaf(130),  // 55
    leaf(121),  // 56
    // Subtree 2.
    outside(61, 8, 0x0600, 1, 210),  // 0: j class
    outside(51, 4, 0x6800, 2, 157),  // 1: j-1 class
    below(48, 23, 1, 3, 92),  // 2: unstressed word
    outside(44, 6, 0x0800, 4, 71),  // 3: j-1 stress kind
    outside(42, 4, 0x8400, 5, 58),  // 4: j-1 class
    outside(39, 5, 0x4480, 6, 35),  // 5: j-1 place
    outside(36, 17, 0x0800, 7, 32),  // 6: j+2 place
    outside(35, 13, 0x1100, 8, 17),  // 7: j+1 place
    below(38, 28, 1, 9, 16),  // 8: stresses before word
    outside(46, 29, 0x2A00, 10, 11),  // 9: word stresses
    leaf(44),  // 10
    below(55, 0, 5, 12, 15),  // 11: j-2 class
    below(63, 17, 3, 13, 14),  // 12: j+2 place
    leaf(65),  // 13
    leaf(69),  // 14
    leaf(54),  // 15
    leaf(37),  // 16
    outside(32, 29, 0x1E30, 18, 29),  // 17: word stresses
    outside(35, 16, 0xEDC0, 19, 22),  // 18: j+2 class
    outside(39, 0, 0x0480, 20, 21),  // 19: j-2 class
    leaf(42),  // 20
    leaf(38),  // 21
    outside(35, 17, 0xF580, 23, 28),  // 22: j+2 place
    outside(39, 0, 0x5100, 24, 27),  // 23: j-2 class
    below(45, 29, 8, 25, 26),  // 24: word stresses
    leaf(45),  // 25
    leaf(51),  // 26
    leaf(37),  // 27
    leaf(33),  // 28
    outside(29, 16, 0xBDC0, 30, 31),  // 29: j+2 class
    leaf(31),  // 30
    leaf(29),  // 31
    below(40, 29, 5, 33, 34),  // 32: word stresses
    leaf(39),  // 33
    leaf(45),  // 34
    outside(49, 0, 0x6F40, 36, 45),  // 35: j-2 class
    outside(60, 17, 0x8300, 37, 44),  // 36: j+2 place
    below(71, 13, 7, 38, 39),  // 37: j+1 place
    leaf(76),  // 38
    below(74, 25, 4, 40, 43),  // 39: word syllables
    outside(72, 29, 0x7020, 41, 42),  // 40: word stresses
    leaf(74),  // 41
    leaf(68),  // 42
    leaf(79),  // 43
    leaf(58),  // 44
    outside(46, 16, 0x7940, 46, 47),  // 45: j+2 class
    leaf(49),  // 46
    below(44, 25, 3, 48, 51),  // 47: word syllables
    outside(48, 29, 0x5240, 49, 50),  // 48: word stresses
    leaf(51),  // 49
    leaf(49),  // 50
    outside(42, 1, 0x3180, 52, 57),  // 51: j-2 place
    outside(45, 12, 0x2580, 53, 54),  // 52: j+1 class
    leaf(48),  // 53
    outside(46, 29, 0x6F94, 55, 56),  // 54: word stresses
    leaf(48),  // 55
    leaf(44),  // 56
    leaf(39),  // 57
    outside(48, 25, 0x3200, 59, 66),  // 58: word syllables
    outside(54, 29, 0x3410, 60, 65),  // 59: word stresses
    outside(59, 32, 0x6600, 61, 62),  // 60: phrases in sentence
    leaf(64),  // 61
    below(59, 0, 8, 63, 64),  // 62: j-2 class
    leaf(56),  // 63
    leaf(62),  // 64
    leaf(52),  // 65
    below(46, 9, 3, 67, 70),  // 66: j place
    outside(50, 29, 0x3640, 68, 69),  // 67: word stresses
    leaf(54),  // 68
    leaf(49),  // 69
    leaf(44),  // 70
    outside(55, 12, 0x5C00, 72, 87),  // 71: j+1 class
    outside(64, 16, 0x4580, 73, 80),  // 72: j+2 class
    outside(71, 29, 0x7D10, 74, 77),  // 73: word stresses
    below(76, 32, 2, 75, 76),  // 74: phrases in sentence
    leaf(76),  // 75
    leaf(80),  // 76
    outside(71, 9, 0x4400, 78, 79),  // 77: j place
    leaf(74),  // 78
    leaf(68),  // 79
    below(63, 25, 4, 81, 86),  // 80: word syllables
    outside(64, 5, 0x0100, 82, 85),  // 81: j-1 place
    outside(66, 32, 0x0A00, 83, 84),  // 82: phrases in sentence
    leaf(69),  // 83
    leaf(64),  // 84
    leaf(60),  // 85
    leaf(61),  // 86
    outside(45, 29, 0x6FF0, 88, 89),  // 87: word stresses
    leaf(49),  // 88
    below(39, 0, 9, 90, 91),  // 89: j-2 class
    leaf(35),  // 90
    leaf(41),  // 91
    outside(64, 0, 0x7A00, 93, 138),  // 92: j-2 class
    outside(77, 5, 0x9380, 94, 97),  // 93: j-1 place
    below(83, 29, 9, 95, 96),  // 94: word stresses
    leaf(85),  // 95
    leaf(89),  // 96
    outside(78, 13, 0x1280, 98, 103),  // 97: j+1 place
    outside(84, 29, 0x1210, 99, 102),  // 98: word stresses
    outside(91, 1, 0x0280, 100, 101),  // 99: j-2 place
    leaf(98),  // 100
    leaf(91),  // 101
    leaf(82),  // 102
    outside(76, 2, 0x1000, 104, 133),  // 103: j-2 stress kind
    outside(80, 29, 0x3E30, 105, 110),  // 104: word stresses
    outside(73, 5, 0x8080, 106, 109),  // 105: j-1 place
    below(73, 20, 1, 107, 108),  // 106: syllable kind
    leaf(72),  // 107
    leaf(75),  // 108
    leaf(67),  // 109
    outside(87, 32, 0x5200, 111, 120),  // 110: phrases in sentence
    outside(95, 0, 0x0580, 112, 113),  // 111: j-2 class
    leaf(102),  // 112
    outside(96, 29, 0x2A20, 114, 115),  // 113: word stresses
    leaf(98),  // 114
    outside(94, 1, 0x4080, 116, 119),  // 115: j-2 place
    below(96, 32, 5, 117, 118),  // 116: phrases in sentence
    leaf(98),  // 117
    leaf(95),  // 118
    leaf(91),  // 119
    outside(84, 1, 0xD480, 121, 122),  // 120: j-2 place
    leaf(88),  // 121
    outside(80, 29, 0x3A20, 123, 126),  // 122: word stresses
    below(82, 4, 7, 124, 125),  // 123: j-1 class
    leaf(80),  // 124
    leaf(86),  // 125
    below(75, 4, 7, 127, 132),  // 126: j-1 class
    outside(74, 29, 0x3020, 128, 131),  // 127: word stresses
    below(78, 0, 7, 129, 130),  // 128: j-2 class
    leaf(82),  // 129
    leaf(78),  // 130
    leaf(71),  // 131
    leaf(70),  // 132
    below(67, 13, 8, 134, 137),  // 133: j+1 place
    below(58, 32, 2, 135, 136),  // 134: phrases in sentence
    leaf(59),  // 135
    leaf(51),  // 136
    leaf(69),  // 137
    outside(53, 16, 0x2980, 139, 144),  // 138: j+2 class
    below(59, 32, 3, 140, 143),  // 139: phrases in sentence
    below(59, 3, 2, 141, 142),  // 140: j-2 voicing
    leaf(58),  // 141
    leaf(61),  // 142
    leaf(64),  // 143
    below(47, 0, 3, 145, 152),  // 144: j-2 class
    outside(49, 29, 0x2A64, 146, 151),  // 145: word stresses
    below(52, 13, 7, 147, 150),  // 146: j+1 place
    outside(57, 29, 0x1100, 148, 149),  // 147: word stresses
    leaf(60),  // 148
    leaf(57),  // 149
    leaf(51),  // 150
    leaf(46),  // 151
    outside(42, 32, 0x7A00, 153, 156),  // 152: phrases in sentence
    outside(44, 29, 0x0600, 154, 155),  // 153: word stresses
    leaf(46),  // 154
    leaf(44),  // 155
    leaf(39),  // 156
    below(71, 25, 3, 158, 199),  // 157: word syllables
    outside(91, 28, 0x5000, 159, 192),  // 158: stresses before word
    outside(108, 29, 0x32B4, 160, 183),  // 159: word stresses
    below(124, 20, 1, 161, 180),  // 160: syllable kind
    outside(136, 17, 0x0480, 162, 175),  // 161: j+2 place
    below(145, 29, 7, 163, 170),  // 162: word stresses
    below(153, 29, 5, 164, 167),  // 163: word stresses
    below(155, 16, 5, 165, 166),  // 164: j+2 class
    leaf(157),  // 165
    leaf(154),  // 166
    below(159, 17, 7, 168, 169),  // 167: j+2 place
    leaf(164),  // 168
    leaf(160),  // 169
    below(143, 19, 2, 171, 174),  // 170: j+2 voicing
    below(143, 31, 2, 172, 173),  // 171: phrase in sentence
    leaf(142),  // 172
    leaf(145),  // 173
    leaf(141),  // 174
    below(133, 29, 9, 176, 179),  // 175: word stresses
    below(130, 32, 3, 177, 178),  // 176: phrases in sentence
    leaf(125),  // 177
    leaf(131),  // 178
    leaf(136),  // 179
    below(121, 9, 3, 181, 182),  // 180: j place
    leaf(121),  // 181
    leaf(117),  // 182
    outside(96, 16, 0x0980, 184, 187),  // 183: j+2 class
    below(96, 29, 8, 185, 186),  // 184: word stresses
    leaf(94),  // 185
    leaf(97),  // 186
    outside(87, 17, 0x1480, 188, 189),  // 187: j+2 place
    leaf(88),  // 188
    outside(79, 29, 0x10A4, 190, 191),  // 189: word stresses
    leaf(80),  // 190
    leaf(73),  // 191
    below(79, 4, 2, 193, 196),  // 192: j-1 class
    below(80, 31, 2, 194, 195),  // 193: phrase in sentence
    leaf(84),  // 194
    leaf(77),  // 195
    below(69, 13, 8, 197, 198),  // 196: j+1 place
    leaf(60),  // 197
    leaf(70),  // 198
    below(61, 1, 8, 200, 205),  // 199: j-2 place
    outside(55, 16, 0x4D00, 201, 204),  // 200: j+2 class
    outside(60, 29, 0x21B0, 202, 203),  // 201: word stresses
    leaf(65),  // 202
    leaf(58),  // 203
    leaf(50),  // 204
    outside(68, 29, 0x1840, 206, 209),  // 205: word stresses
    below(75, 16, 5, 207, 208),  // 206: j+2 class
    leaf(75),  // 207
    leaf(80),  // 208
    leaf(66),  // 209
    outside(72, 12, 0x45C0, 211, 236),  // 210: j+1 class
    outside(56, 25, 0x2A00, 212, 227),  // 211: word syllables
    outside(60, 5, 0x0680, 213, 222),  // 212: j-1 place
    outside(66, 0, 0x7540, 214, 215),  // 213: j-2 class
    leaf(68),  // 214
    outside(66, 6, 0x1800, 216, 219),  // 215: j-1 stress kind
    below(70, 31, 2, 217, 218),  // 216: phrase in sentence
    leaf(74),  // 217
    leaf(70),  // 218
    outside(65, 1, 0x1380, 220, 221),  // 219: j-2 place
    leaf(67),  // 220
    leaf(63),  // 221
    outside(57, 1, 0x9100, 223, 226),  // 222: j-2 place
    outside(61, 29, 0x1C20, 224, 225),  // 223: word stresses
    leaf(65),  // 224
    leaf(60),  // 225
    leaf(53),  // 226
    below(50, 28, 3, 228, 235),  // 227: stresses before word
    below(47, 32, 5, 229, 232),  // 228: phrases in sentence
    outside(45, 17, 0x5500, 230, 231),  // 229: j+2 place
    leaf(48),  // 230
    leaf(42),  // 231
    below(51, 0, 9, 233, 234),  // 232: j-2 class
    leaf(52),  // 233
    leaf(54),  // 234
    leaf(55),  // 235
    outside(78, 5, 0xD780, 237, 242),  // 236: j-1 place
    outside(50, 29, 0x00A0, 238, 241),  // 237: word stresses
    below(38, 0, 8, 239, 240),  // 238: j-2 class
    leaf(32),  // 239
    leaf(39),  // 240
    leaf(52),  // 241
    outside(81, 1, 0x7900, 243, 286),  // 242: j-2 place
    outside(91, 4, 0x1400, 244, 285),  // 243: j-1 class
    outside(95, 29, 0x0004, 245, 284),  // 244: word stresses
    below(95, 32, 3, 246, 279),  // 245: phrases in sentence
    outside(92, 29, 0x1EC0, 247, 258),  // 246: word stresses
    outside(98, 16, 0x9D80, 248, 249),  // 247: j+2 class
    leaf(102),  // 248
    below(99, 22, 3, 250, 257),  // 249: syllable length
    below(102, 28, 1, 251, 252),  // 250: stresses before word
    leaf(106),  // 251
    below(101, 32, 2, 253, 256),  // 252: phrases in sentence
    below(102, 8, 6, 254, 255),  // 253: j class
    leaf(101),  // 254
    leaf(105),  // 255
    leaf(99),  // 256
    leaf(94),  // 257
    outside(88, 25, 0x3600, 259, 270),  // 258: word syllables
    outside(93, 5, 0x1580, 260, 261),  // 259: j-1 place
    leaf(97),  // 260
    outside(93, 29, 0x1280, 262, 265),  // 261: word stresses
    below(95, 2, 4, 263, 264),  // 262: j-2 stress kind
    leaf(93),  // 263
    leaf(98),  // 264
    outside(90, 17, 0x5280, 266, 267),  // 265: j+2 place
    leaf(92),  // 266
    outside(87, 2, 0x4800, 268, 269),  // 267: j-2 stress kind
    leaf(86),  // 268
    leaf(84),  // 269
    outside(84, 16, 0x1440, 271, 278),  // 270: j+2 class
    below(85, 29, 4, 272, 273),  // 271: word stresses
    leaf(80),  // 272
    outside(88, 20, 0x4000, 274, 277),  // 273: syllable kind
    below(90, 17, 4, 275, 276),  // 274: j+2 place
    leaf(94),  // 275
    leaf(87),  // 276
    leaf(86),  // 277
    leaf(79),  // 278
    outside(103, 29, 0x3BC0, 280, 283),  // 279: word stresses
    below(108, 2, 4, 281, 282),  // 280: j-2 stress kind
    leaf(107),  // 281
    leaf(113),  // 282
    leaf(104),  // 283
    leaf(100),  // 284
    leaf(82),  // 285
    outside(78, 4, 0x1C80, 287, 346),  // 286: j-1 class
    outside(81, 6, 0x1000, 288, 309),  // 287: j-1 stress kind
    outside(87, 5, 0x8100, 289, 304),  // 288: j-1 place
    below(92, 17, 8, 290, 301),  // 289: j+2 place
    below(92, 16, 2, 291, 294),  // 290: j+2 class
    below(98, 5, 8, 292, 293),  // 291: j-1 place
    leaf(98),  // 292
    leaf(101),  // 293
    below(89, 24, 1, 295, 298),  // 294: syllable in word
    outside(93, 14, 0x1400, 296, 297),  // 295: j+1 stress kind
    leaf(97),  // 296
    leaf(93),  // 297
    below(86, 13, 7, 299, 300),  // 298: j+1 place
    leaf(84),  // 299
    leaf(86),  // 300
    below(97, 32, 2, 302, 303),  // 301: phrases in sentence
    leaf(98),  // 302
    leaf(102),  // 303
    outside(81, 29, 0x2EC0, 305, 306),  // 304: word stresses
    leaf(83),  // 305
    below(74, 9, 5, 307, 308),  // 306: j place
    leaf(72),  // 307
    leaf(72),  // 308
    below(78, 20, 1, 310, 317),  // 309: syllable kind
    outside(83, 29, 0x7BE0, 311, 316),  // 310: word stresses
    below(89, 24, 2, 312, 313),  // 311: syllable in word
    leaf(88),  // 312
    outside(95, 5, 0x0280, 314, 315),  // 313: j-1 place
    leaf(101),  // 314
    leaf(95),  // 315
    leaf(82),  // 316
    outside(75, 29, 0x5130, 318, 337),  // 317: word stresses
    below(71, 20, 2, 319, 324),  // 318: syllable kind
    outside(66, 0, 0x7300, 320, 321),  // 319: j-2 class
    leaf(68),  // 320
    below(61, 19, 2, 322, 323),  // 321: j+2 voicing
    leaf(57),  // 322
    leaf(62),  // 323
    outside(72, 17, 0x0900, 325, 332),  // 324: j+2 place
    below(75, 13, 7, 326, 329),  // 325: j+1 place
    outside(78, 0, 0x4200, 327, 328),  // 326: j-2 class
    leaf(82),  // 327
    leaf(77),  // 328
    outside(74, 29, 0x20C0, 330, 331),  // 329: word stresses
    leaf(71),  // 330
    leaf(77),  // 331
    outside(68, 25, 0x1000, 333, 336),  // 332: word syllables
    below(68, 28, 2, 334, 335),  // 333: stresses before word
    leaf(66),  // 334
    leaf(70),  // 335
    leaf(64),  // 336
    outside(80, 16, 0x0C80, 338, 343),  // 337: j+2 class
    outside(84, 14, 0x4C00, 339, 342),  // 338: j+1 stress kind
    below(87, 0, 4, 340, 341),  // 339: j-2 class
    leaf(87),  // 340
    leaf(91),  // 341
    leaf(84),  // 342
    outside(76, 25, 0x2C00, 344, 345),  // 343: word syllables
    leaf(77),  // 344
    leaf(72),  // 345
    below(70, 5, 8, 347, 358),  // 346: j-1 place
    outside(67, 17, 0x5080, 348, 355),  // 347: j+2 place
    outside(70, 29, 0x1EC0, 349, 352),  // 348: word stresses
    below(76, 0, 5, 350, 351),  // 349: j-2 class
    leaf(79),  // 350
    leaf(77),  // 351
    outside(68, 2, 0x4800, 353, 354),  // 352: j-2 stress kind
    leaf(71),  // 353
    leaf(64),  // 354
    outside(60, 14, 0x0800, 356, 357),  // 355: j+1 stress kind
    leaf(59),  // 356
    leaf(55),  // 357
    leaf(77),  // 358
    // Subtree 3.
    outside(71, 12, 0x0C00, 1, 34),  // 0: j+1 class
    outside(61, 8, 0x3980, 2, 13),  // 1: j class
    outside(72, 13, 0x0100, 3, 8),  // 2: j+1 place
    outside(80, 16, 0x2800, 4, 7),  // 3: j+2 class
    outside(88, 0, 0x0D00, 5, 6),  // 4: j-2 class
    leaf(94),  // 5
    leaf(87),  // 6
    leaf(77),  // 7
    outside(69, 1, 0x6480, 9, 12),  // 8: j-2 place
    outside(71, 4, 0x0C00, 10, 11),  // 9: j-1 class
    leaf(74),  // 10
    leaf(70),  // 11
    leaf(64),  // 12
    outside(56, 9, 0x5780, 14, 17),  // 13: j place
    below(64, 5, 7, 15, 16),  // 14: j-1 place
    leaf(72),  // 15
    leaf(64),  // 16
    outside(54, 8, 0x2800, 18, 33),  // 17: j class
    outside(57, 0, 0x7D00, 19, 30),  // 18: j-2 class
    outside(62, 16, 0x2D80, 20, 25),  // 19: j+2 class
    below(69, 0, 9, 21, 24),  // 20: j-2 class
    outside(75, 4, 0x0C80, 22, 23),  // 21: j-1 class
    leaf(79),  // 22
    leaf(75),  // 23
    leaf(68),  // 24
    below(60, 31, 2, 26, 27),  // 25: phrase in sentence
    leaf(57),  // 26
    outside(61, 17, 0x1080, 28, 29),  // 27: j+2 place
    leaf(64),  // 28
    leaf(58),  // 29
    outside(54, 12, 0x2000, 31, 32),  // 30: j+1 class
    leaf(54),  // 31
    leaf(51),  // 32
    leaf(45),  // 33
    below(90, 16, 1, 35, 38),  // 34: j+2 class
    below(116, 5, 7, 36, 37),  // 35: j-1 place
    leaf(132),  // 36
    leaf(116),  // 37
    outside(85, 17, 0x3100, 39, 48),  // 38: j+2 place
    below(91, 31, 2, 40, 41),  // 39: phrase in sentence
    leaf(86),  // 40
    outside(97, 1, 0x4080, 42, 47),  // 41: j-2 place
    outside(104, 0, 0x2D80, 43, 46),  // 42: j-2 class
    outside(109, 4, 0x0800, 44, 45),  // 43: j-1 class
    leaf(114),  // 44
    leaf(108),  // 45
    leaf(102),  // 46
    leaf(93),  // 47
    outside(78, 25, 0x5C00, 49, 50),  // 48: word syllables
    leaf(83),  // 49
    below(73, 23, 1, 51, 54),  // 50: unstressed word
    outside(73, 0, 0xF9C0, 52, 53),  // 51: j-2 class
    leaf(75),  // 52
    leaf(73),  // 53
    leaf(68),  // 54
    // Subtree 4.
    outside(72, 12, 0x0F80, 1, 110),  // 0: j+1 class
    below(52, 25, 3, 2, 61),  // 1: word syllables
    below(62, 9, 8, 3, 52),  // 2: j place
    outside(67, 29, 0x1780, 4, 23),  // 3: word stresses
    outside(75, 1, 0xD280, 5, 10),  // 4: j-2 place
    outside(84, 16, 0x04C0, 6, 9),  // 5: j+2 class
    outside(91, 29, 0x0800, 7, 8),  // 6: word stresses
    leaf(98),  // 7
    leaf(91),  // 8
    leaf(82),  // 9
    outside(74, 0, 0xF500, 11, 12),  // 10: j-2 class
    leaf(79),  // 11
    below(72, 19, 2, 13, 22),  // 12: j+2 voicing
    outside(71, 2, 0xA800, 14, 21),  // 13: j-2 stress kind
    outside(72, 4, 0x39C0, 15, 18),  // 14: j-1 class
    below(75, 9, 7, 16, 17),  // 15: j place
    leaf(75),  // 16
    leaf(79),  // 17
    outside(72, 5, 0x5980, 19, 20),  // 18: j-1 place
    leaf(75),  // 19
    leaf(70),  // 20
    leaf(67),  // 21
    leaf(76),  // 22
    outside(64, 16, 0x5540, 24, 31),  // 23: j+2 class
    below(70, 1, 8, 25, 30),  // 24: j-2 place
    outside(71, 0, 0x1D00, 26, 27),  // 25: j-2 class
    leaf(75),  // 26
    outside(69, 18, 0x4800, 28, 29),  // 27: j+2 stress kind
    leaf(70),  // 28
    leaf(67),  // 29
    leaf(74),  // 30
    outside(61, 1, 0x9780, 32, 33),  // 31: j-2 place
    leaf(64),  // 32
    outside(60, 5, 0x1D00, 34, 45),  // 33: j-1 place
    below(65, 28, 2, 35, 40),  // 34: stresses before word
    below(61, 29, 5, 36, 37),  // 35: word stresses
    leaf(58),  // 36
    below(62, 17, 8, 38, 39),  // 37: j+2 place
    leaf(64),  // 38
    leaf(59),  // 39
    outside(68, 32, 0x6E00, 41, 42),  // 40: phrases in sentence
    leaf(71),  // 41
    outside(69, 1, 0x0200, 43, 44),  // 42: j-2 place
    leaf(70),  // 43
    leaf(66),  // 44
    outside(56, 29, 0x0300, 46, 51),  // 45: word stresses
    outside(58, 17, 0x4180, 47, 50),  // 46: j+2 place
    outside(62, 1, 0x1680, 48, 49),  // 47: j-2 place
    leaf(65),  // 48
    leaf(63),  // 49
    leaf(55),  // 50
    leaf(51),  // 51
    outside(49, 5, 0x4100, 53, 56),  // 52: j-1 place
    below(56, 12, 2, 54, 55),  // 53: j+1 class
    leaf(58),  // 54
    leaf(59),  // 55
    outside(38, 29, 0x1D10, 57, 60),  // 56: word stresses
    below(40, 32, 2, 58, 59),  // 57: phrases in sentence
    leaf(38),  // 58
    leaf(44),  // 59
    leaf(32),  // 60
    outside(42, 24, 0x2000, 62, 95),  // 61: syllable in word
    outside(38, 16, 0x4AC0, 63, 76),  // 62: j+2 class
    outside(32, 5, 0x6C80, 64, 71),  // 63: j-1 place
    below(40, 28, 2, 65, 68),  // 64: stresses before word
    below(45, 1, 5, 66, 67),  // 65: j-2 place
    leaf(52),  // 66
    leaf(44),  // 67
    outside(40, 17, 0x4200, 69, 70),  // 68: j+2 place
    leaf(43),  // 69
    leaf(36),  // 70
    outside(29, 1, 0x6280, 72, 73),  // 71: j-2 place
    leaf(33),  // 72
    outside(29, 12, 0x3000, 74, 75),  // 73: j+1 class
    leaf(29),  // 74
    leaf(29),  // 75
    outside(48, 4, 0x3D40, 77, 78),  // 76: j-1 class
    leaf(54),  // 77
    below(49, 25, 4, 79, 90),  // 78: word syllables
    below(55, 16, 4, 80, 81),  // 79: j+2 class
    leaf(58),  // 80
    outside(56, 29, 0x3E60, 82, 83),  // 81: word stresses
    leaf(52),  // 82
    outside(58, 5, 0x5500, 84, 85),  // 83: j-1 place
    leaf(60),  // 84
    outside(58, 17, 0x5C80, 86, 89),  // 85: j+2 place
    below(60, 31, 2, 87, 88),  // 86: phrase in sentence
    leaf(63),  // 87
    leaf(60),  // 88
    leaf(56),  // 89
    outside(44, 12, 0x2000, 91, 94),  // 90: j+1 class
    outside(46, 29, 0x1FD0, 92, 93),  // 91: word stresses
    leaf(42),  // 92
    leaf(49),  // 93
    leaf(38),  // 94
    outside(64, 0, 0x4580, 96, 99),  // 95: j-2 class
    below(78, 9, 8, 97, 98),  // 96: j place
    leaf(76),  // 97
    leaf(92),  // 98
    outside(66, 9, 0x0100, 100, 107),  // 99: j place
    outside(75, 29, 0x3404, 101, 104),  // 100: word stresses
    below(84, 7, 2, 102, 103),  // 101: j-1 voicing
    leaf(92),  // 102
    leaf(84),  // 103
    below(73, 32, 2, 105, 106),  // 104: phrases in sentence
    leaf(71),  // 105
    leaf(75),  // 106
    below(61, 32, 3, 108, 109),  // 107: phrases in sentence
    leaf(61),  // 108
    leaf(58),  // 109
    outside(88, 24, 0x2000, 111, 206),  // 110: syllable in word
    outside(70, 18, 0x5400, 112, 127),  // 111: j+2 stress kind
    below(51, 12, 7, 113, 122),  // 112: j+1 class
    outside(57, 0, 0x2980, 114, 115),  // 113: j-2 class
    leaf(61),  // 114
    outside(58, 29, 0x33B0, 116, 119),  // 115: word stresses
    outside(62, 4, 0x6500, 117, 118),  // 116: j-1 class
    leaf(65),  // 117
    leaf(62),  // 118
    outside(55, 2, 0x1000, 120, 121),  // 119: j-2 stress kind
    leaf(56),  // 120
    leaf(51),  // 121
    outside(40, 4, 0x2D40, 123, 124),  // 122: j-1 class
    leaf(43),  // 123
    below(34, 4, 4, 125, 126),  // 124: j-1 class
    leaf(36),  // 125
    leaf(30),  // 126
    outside(75, 1, 0xC400, 128, 197),  // 127: j-2 place
    outside(81, 16, 0x4CC0, 129, 164),  // 128: j+2 class
    below(91, 24, 1, 130, 149),  // 129: syllable in word
    outside(85, 0, 0x3400, 131, 146),  // 130: j-2 class
    outside(87, 29, 0x2614, 132, 145),  // 131: word stresses
    below(93, 13, 4, 133, 142),  // 132: j+1 place
    outside(93, 32, 0x7A00, 134, 135),  // 133: phrases in sentence
    leaf(96),  // 134
    outside(90, 17, 0x0200, 136, 139),  // 135: j+2 place
    below(92, 12, 7, 137, 138),  // 136: j+1 class
    leaf(95),  // 137
    leaf(89),  // 138
    below(86, 4, 5, 140, 141),  // 139: j-1 class
    leaf(84),  // 140
    leaf(85),  // 141
    below(100, 4, 5, 143, 144),  // 142: j-1 class
    leaf(103),  // 143
    leaf(102),  // 144
    leaf(81),  // 145
    outside(77, 9, 0x2100, 147, 148),  // 146: j place
    leaf(76),  // 147
    leaf(71),  // 148
    outside(106, 0, 0x0D00, 150, 155),  // 149: j-2 class
    below(119, 4, 4, 151, 152),  // 150: j-1 class
    leaf(126),  // 151
    below(125, 9, 8, 153, 154),  // 152: j place
    leaf(127),  // 153
    leaf(128),  // 154
    outside(106, 12, 0x0B00, 156, 159),  // 155: j+1 class
    below(113, 29, 8, 157, 158),  // 156: word stresses
    leaf(115),  // 157
    leaf(117),  // 158
    outside(99, 13, 0x5400, 160, 161),  // 159: j+1 place
    leaf(99),  // 160
    below(93, 12, 7, 162, 163),  // 161: j+1 class
    leaf(91),  // 162
    leaf(89),  // 163
    outside(75, 4, 0x3D80, 165, 172),  // 164: j-1 class
    below(89, 25, 4, 166, 169),  // 165: word syllables
    outside(88, 29, 0x2300, 167, 168),  // 166: word stresses
    leaf(90),  // 167
    leaf(86),  // 168
    below(100, 31, 2, 170, 171),  // 169: phrase in sentence
    leaf(106),  // 170
    leaf(106),  // 171
    below(70, 9, 7, 173, 182),  // 172: j place
    outside(78, 13, 0x4480, 174, 179),  // 173: j+1 place
    outside(85, 22, 0x2800, 175, 176),  // 174: syllable length
    leaf(90),  // 175
    outside(85, 29, 0x35C0, 177, 178),  // 176: word stresses
    leaf(84),  // 177
    leaf(87),  // 178
    below(75, 24, 1, 180, 181),  // 179: syllable in word
    leaf(71),  // 180
    leaf(76),  // 181
    outside(64, 29, 0x0160, 183, 192),  // 182: word stresses
    outside(59, 12, 0x0500, 184, 187),  // 183: j+1 class
    outside(64, 5, 0x1280, 185, 186),  // 184: j-1 place
    leaf(67),  // 185
    leaf(64),  // 186
    outside(52, 4, 0x2800, 188, 191),  // 187: j-1 class
    below(54, 28, 2, 189, 190),  // 188: stresses before word
    leaf(52),  // 189
    leaf(57),  // 190
    leaf(46),  // 191
    below(71, 28, 2, 193, 194),  // 192: stresses before word
    leaf(76),  // 193
    outside(72, 17, 0x4080, 195, 196),  // 194: j+2 place
    leaf(74),  // 195
    leaf(70),  // 196
    outside(63, 16, 0x0980, 198, 201),  // 197: j+2 class
    below(67, 25, 4, 199, 200),  // 198: word syllables
    leaf(68),  // 199
    leaf(70),  // 200
    below(57, 12, 5, 202, 203),  // 201: j+1 class
    leaf(61),  // 202
    outside(53, 9, 0x0300, 204, 205),  // 203: j place
    leaf(53),  // 204
    leaf(49),  // 205
    outside(102, 9, 0x0180, 207, 304),  // 206: j place
    outside(88, 25, 0x2000, 208, 269),  // 207: word syllables
    outside(97, 4, 0x5800, 209, 236),  // 208: j-1 class
    outside(110, 17, 0x4700, 210, 225),  // 209: j+2 place
    outside(122, 28, 0xB000, 211, 212),  // 210: stresses before word
    leaf(126),  // 211
    outside(125, 0, 0x0100, 213, 218),  // 212: j-2 class
    below(131, 19, 2, 214, 217),  // 213: j+2 voicing
    outside(131, 29, 0x1C40, 215, 216),  // 214: word stresses
    leaf(133),  // 215
    leaf(127),  // 216
    leaf(137),  // 217
    outside(120, 16, 0x6100, 219, 224),  // 218: j+2 class
    outside(121, 29, 0x0A60, 220, 221),  // 219: word stresses
    leaf(124),  // 220
    below(117, 4, 7, 222, 223),  // 221: j-1 class
    leaf(118),  // 222
    leaf(114),  // 223
    leaf(116),  // 224
    outside(102, 29, 0x0060, 226, 233),  // 225: word stresses
    outside(93, 22, 0x0800, 227, 232),  // 226: syllable length
    outside(90, 0, 0x1400, 228, 231),  // 227: j-2 class
    below(92, 29, 8, 229, 230),  // 228: word stresses
    leaf(95),  // 229
    leaf(91),  // 230
    leaf(85),  // 231
    leaf(89),  // 232
    below(107, 20, 1, 234, 235),  // 233: syllable kind
    leaf(110),  // 234
    leaf(108),  // 235
    outside(91, 5, 0x0800, 237, 268),  // 236: j-1 place
    outside(92, 4, 0x4800, 238, 247),  // 237: j-1 class
    outside(100, 29, 0x0500, 239, 244),  // 238: word stresses
    outside(108, 17, 0x1100, 240, 241),  // 239: j+2 place
    leaf(113),  // 240
    below(112, 15, 2, 242, 243),  // 241: j+1 voicing
    leaf(114),  // 242
    leaf(112),  // 243
    outside(97, 1, 0x0100, 245, 246),  // 244: j-2 place
    leaf(97),  // 245
    leaf(95),  // 246
    outside(90, 29, 0x3140, 248, 257),  // 247: word stresses
    below(84, 15, 2, 249, 250),  // 248: j+1 voicing
    leaf(78),  // 249
    below(85, 31, 1, 251, 254),  // 250: phrase in sentence
    below(82, 0, 8, 252, 253),  // 251: j-2 class
    leaf(81),  // 252
    leaf(79),  // 253
    outside(87, 17, 0x5680, 255, 256),  // 254: j+2 place
    leaf(92),  // 255
    leaf(85),  // 256
    outside(95, 0, 0x2580, 258, 263),  // 257: j-2 class
    outside(104, 29, 0x3040, 259, 262),  // 258: word stresses
    below(110, 0, 3, 260, 261),  // 259: j-2 class
    leaf(114),  // 260
    leaf(111),  // 261
    leaf(105),  // 262
    outside(92, 32, 0x5400, 264, 267),  // 263: phrases in sentence
    outside(95, 1, 0x1100, 265, 266),  // 264: j-2 place
    leaf(98),  // 265
    leaf(96),  // 266
    leaf(88),  // 267
    leaf(82),  // 268
    outside(71, 5, 0x1900, 270, 273),  // 269: j-1 place
    outside(84, 28, 0xA000, 271, 272),  // 270: stresses before word
    leaf(93),  // 271
    leaf(87),  // 272
    outside(64, 1, 0x0680, 274, 287),  // 273: j-2 place
    outside(71, 13, 0x6100, 275, 284),  // 274: j+1 place
    below(78, 20, 1, 276, 281),  // 275: syllable kind
    outside(86, 29, 0x0D20, 277, 278),  // 276: word stresses
    leaf(89),  // 277
    below(89, 17, 8, 279, 280),  // 278: j+2 place
    leaf(93),  // 279
    leaf(88),  // 280
    outside(77, 29, 0x1400, 282, 283),  // 281: word stresses
    leaf(79),  // 282
    leaf(74),  // 283
    below(67, 3, 2, 285, 286),  // 284: j-2 voicing
    leaf(64),  // 285
    leaf(66),  // 286
    below(57, 15, 2, 288, 293),  // 287: j+1 voicing
    outside(51, 32, 0x6600, 289, 290),  // 288: phrases in sentence
    leaf(54),  // 289
    outside(48, 29, 0x3CE0, 291, 292),  // 290: word stresses
    leaf(51),  // 291
    leaf(44),  // 292
    outside(61, 29, 0x2024, 294, 303),  // 293: word stresses
    below(65, 32, 3, 295, 302),  // 294: phrases in sentence
    outside(69, 17, 0x0480, 296, 299),  // 295: j+2 place
    outside(74, 29, 0x0440, 297, 298),  // 296: word stresses
    leaf(78),  // 297
    leaf(74),  // 298
    below(68, 2, 4, 300, 301),  // 299: j-2 stress kind
    leaf(69),  // 300
    leaf(66),  // 301
    leaf(63),  // 302
    leaf(58),  // 303
    outside(113, 13, 0x3C80, 305, 356),  // 304: j+1 place
    outside(135, 17, 0x1480, 306, 333),  // 305: j+2 place
    outside(150, 0, 0x1C80, 307, 324),  // 306: j-2 class
    outside(163, 29, 0x2B20, 308, 317),  // 307: word stresses
    outside(175, 4, 0x2A00, 309, 312),  // 308: j-1 class
    below(186, 4, 7, 310, 311),  // 309: j-1 class
    leaf(192),  // 310
    leaf(190),  // 311
    below(175, 29, 5, 313, 314),  // 312: word stresses
    leaf(173),  // 313
    below(177, 5, 4, 315, 316),  // 314: j-1 place
    leaf(180),  // 315
    leaf(176),  // 316
    below(160, 25, 5, 318, 323),  // 317: word syllables
    outside(156, 4, 0x6700, 319, 320),  // 318: j-1 class
    leaf(158),  // 319
    outside(152, 32, 0x6400, 321, 322),  // 320: phrases in sentence
    leaf(154),  // 321
    leaf(148),  // 322
    leaf(163),  // 323
    outside(146, 29, 0x1F40, 325, 330),  // 324: word stresses
    outside(151, 4, 0x2D00, 326, 327),  // 325: j-1 class
    leaf(154),  // 326
    below(152, 31, 1, 328, 329),  // 327: phrase in sentence
    leaf(150),  // 328
    leaf(155),  // 329
    outside(141, 1, 0x4100, 331, 332),  // 330: j-2 place
    leaf(142),  // 331
    leaf(137),  // 332
    outside(125, 1, 0x5580, 334, 339),  // 333: j-2 place
    below(138, 4, 4, 335, 336),  // 334: j-1 class
    leaf(144),  // 335
    outside(143, 29, 0x30A0, 337, 338),  // 336: word stresses
    leaf(149),  // 337
    leaf(140),  // 338
    outside(110, 14, 0x4400, 340, 347),  // 339: j+1 stress kind
    outside(117, 0, 0x3000, 341, 344),  // 340: j-2 class
    outside(125, 29, 0x0620, 342, 343),  // 341: word stresses
    leaf(129),  // 342
    leaf(129),  // 343
    below(114, 28, 2, 345, 346),  // 344: stresses before word
    leaf(110),  // 345
    leaf(114),  // 346
    outside(97, 16, 0x7980, 348, 349),  // 347: j+2 class
    leaf(100),  // 348
    outside(88, 29, 0x14B0, 350, 355),  // 349: word stresses
    outside(89, 1, 0x4180, 351, 352),  // 350: j-2 place
    leaf(93),  // 351
    outside(87, 16, 0x7080, 353, 354),  // 352: j+2 class
    leaf(89),  // 353
    leaf(83),  // 354
    leaf(80),  // 355
    below(103, 25, 5, 357, 468),  // 356: word syllables
    outside(100, 1, 0x8200, 358, 451),  // 357: j-2 place
    outside(94, 12, 0x0500, 359, 404),  // 358: j+1 class
    outside(102, 0, 0x7580, 360, 363),  // 359: j-2 class
    below(110, 9, 8, 361, 362),  // 360: j place
    leaf(111),  // 361
    leaf(115),  // 362
    outside(102, 31, 0xA000, 364, 369),  // 363: phrase in sentence
    below(111, 0, 5, 365, 366),  // 364: j-2 class
    leaf(117),  // 365
    below(112, 32, 4, 367, 368),  // 366: phrases in sentence
    leaf(111),  // 367
    leaf(114),  // 368
    outside(99, 0, 0x6400, 370, 389),  // 369: j-2 class
    outside(105, 29, 0x0220, 371, 388),  // 370: word stresses
    below(111, 25, 4, 372, 387),  // 371: word syllables
    outside(112, 5, 0x0C00, 373, 384),  // 372: j-1 place
    below(115, 29, 7, 374, 383),  // 373: word stresses
    outside(119, 4, 0x3900, 375, 378),  // 374: j-1 class
    below(123, 17, 7, 376, 377),  // 375: j+2 place
    leaf(123),  // 376
    leaf(126),  // 377
    outside(119, 13, 0x0C00, 379, 382),  // 378: j+1 place
    below(122, 25, 3, 380, 381),  // 379: word syllables
    leaf(126),  // 380
    leaf(121),  // 381
    leaf(116),  // 382
    leaf(111),  // 383
    below(108, 29, 7, 385, 386),  // 384: word stresses
    leaf(104),  // 385
    leaf(108),  // 386
    leaf(115),  // 387
    leaf(100),  // 388
    outside(90, 29, 0x0FD0, 390, 395),  // 389: word stresses
    below(94, 28, 1, 391, 392),  // 390: stresses before word
    leaf(99),  // 391
    below(95, 7, 2, 393, 394),  // 392: j-1 voicing
    leaf(93),  // 393
    leaf(96),  // 394
    below(81, 12, 8, 396, 401),  // 395: j+1 class
    outside(82, 29, 0x08C0, 397, 398),  // 396: word stresses
    leaf(86),  // 397
    below(79, 28, 1, 399, 400),  // 398: stresses before word
    leaf(76),  // 399
    leaf(79),  // 400
    outside(75, 29, 0x0710, 402, 403),  // 401: word stresses
    leaf(76),  // 402
    leaf(69),  // 403
    outside(87, 29, 0x0030, 405, 446),  // 404: word stresses
    below(84, 18, 2, 406, 423),  // 405: j+2 stress kind
    outside(90, 29, 0x0980, 407, 418),  // 406: word stresses
    outside(87, 32, 0x2000, 408, 415),  // 407: phrases in sentence
    outside(90, 16, 0x4400, 409, 414),  // 408: j+2 class
    outside(94, 4, 0x1800, 410, 413),  // 409: j-1 class
    below(98, 15, 2, 411, 412),  // 410: j+1 voicing
    leaf(102),  // 411
    leaf(97),  // 412
    leaf(92),  // 413
    leaf(88),  // 414
    outside(82, 29, 0x0600, 416, 417),  // 415: word stresses
    leaf(78),  // 416
    leaf(81),  // 417
    below(97, 13, 8, 419, 422),  // 418: j+1 place
    outside(99, 4, 0x6800, 420, 421),  // 419: j-1 class
    leaf(103),  // 420
    leaf(97),  // 421
    leaf(101),  // 422
    below(78, 1, 5, 424, 433),  // 423: j-2 place
    below(72, 29, 4, 425, 428),  // 424: word stresses
    outside(76, 5, 0x5100, 426, 427),  // 425: j-1 place
    leaf(80),  // 426
    leaf(76),  // 427
    outside(64, 4, 0x4800, 429, 432),  // 428: j-1 class
    below(65, 5, 7, 430, 431),  // 429: j-1 place
    leaf(67),  // 430
    leaf(63),  // 431
    leaf(59),  // 432
    outside(82, 4, 0x5100, 434, 439),  // 433: j-1 class
    below(89, 25, 3, 435, 438),  // 434: word syllables
    below(95, 18, 4, 436, 437),  // 435: j+2 stress kind
    leaf(96),  // 436
    leaf(100),  // 437
    leaf(88),  // 438
    outside(78, 16, 0x2140, 440, 443),  // 439: j+2 class
    outside(82, 32, 0x5000, 441, 442),  // 440: phrases in sentence
    leaf(85),  // 441
    leaf(82),  // 442
    below(74, 9, 8, 444, 445),  // 443: j place
    leaf(70),  // 444
    leaf(73),  // 445
    outside(97, 17, 0x0480, 447, 450),  // 446: j+2 place
    outside(105, 0, 0x1100, 448, 449),  // 447: j-2 class
    leaf(112),  // 448
    leaf(107),  // 449
    leaf(96),  // 450
    outside(114, 4, 0x4D00, 452, 459),  // 451: j-1 class
    outside(128, 32, 0x0A00, 453, 456),  // 452: phrases in sentence
    below(140, 29, 7, 454, 455),  // 453: word stresses
    leaf(146),  // 454
    leaf(145),  // 455
    below(128, 16, 8, 457, 458),  // 456: j+2 class
    leaf(130),  // 457
    leaf(127),  // 458
    outside(112, 16, 0x04C0, 460, 467),  // 459: j+2 class
    below(116, 12, 8, 461, 466),  // 460: j+1 class
    below(115, 2, 4, 462, 463),  // 461: j-2 stress kind
    leaf(118),  // 462
    outside(113, 17, 0x4500, 464, 465),  // 463: j+2 place
    leaf(115),  // 464
    leaf(109),  // 465
    leaf(120),  // 466
    leaf(105),  // 467
    outside(121, 18, 0xC800, 469, 470),  // 468: j+2 stress kind
    leaf(129),  // 469
    leaf(127),  // 470
    // Subtree 5.
    outside(61, 1, 0xC500, 1, 66),  // 0: j-2 place
    outside(56, 12, 0x6D80, 2, 9),  // 1: j+1 class
    outside(46, 18, 0x1400, 3, 8),  // 2: j+2 stress kind
    outside(47, 5, 0x1300, 4, 7),  // 3: j-1 place
    outside(50, 29, 0x0F40, 5, 6),  // 4: word stresses
    leaf(49),  // 5
    leaf(53),  // 6
    leaf(45),  // 7
    leaf(39),  // 8
    outside(58, 1, 0x1A80, 10, 11),  // 9: j-2 place
    leaf(47),  // 10
    outside(59, 9, 0x0800, 12, 65),  // 11: j place
    outside(59, 8, 0x0800, 13, 64),  // 12: j class
    outside(59, 13, 0x0F00, 14, 55),  // 13: j+1 place
    outside(62, 17, 0x5380, 15, 16),  // 14: j+2 place
    leaf(65),  // 15
    outside(62, 12, 0x6580, 17, 30),  // 16: j+1 class
    below(66, 5, 7, 18, 21),  // 17: j-1 place
    outside(71, 28, 0xA000, 19, 20),  // 18: stresses before word
    leaf(75),  // 19
    leaf(71),  // 20
    outside(65, 25, 0x2200, 22, 27),  // 21: word syllables
    outside(67, 29, 0x0C64, 23, 24),  // 22: word stresses
    leaf(65),  // 23
    below(71, 1, 8, 25, 26),  // 24: j-2 place
    leaf(72),  // 25
    leaf(73),  // 26
    outside(61, 29, 0x13E0, 28, 29),  // 27: word stresses
    leaf(62),  // 28
    leaf(56),  // 29
    outside(60, 31, 0xA000, 31, 34),  // 30: phrase in sentence
    outside(64, 0, 0x2900, 32, 33),  // 31: j-2 class
    leaf(68),  // 32
    leaf(64),  // 33
    outside(58, 32, 0x7600, 35, 36),  // 34: phrases in sentence
    leaf(61),  // 35
    below(58, 9, 5, 37, 54),  // 36: j place
    below(57, 8, 7, 38, 51),  // 37: j class
    outside(59, 0, 0x3140, 39, 40),  // 38: j-2 class
    leaf(63),  // 39
    outside(57, 25, 0x1400, 41, 50),  // 40: word syllables
    below(59, 28, 1, 42, 43),  // 41: stresses before word
    leaf(55),  // 42
    outside(61, 12, 0x4480, 44, 47),  // 43: j+1 class
    outside(64, 29, 0x0DE0, 45, 46),  // 44: word stresses
    leaf(67),  // 45
    leaf(64),  // 46
    below(60, 1, 8, 48, 49),  // 47: j-2 place
    leaf(60),  // 48
    leaf(57),  // 49
    leaf(53),  // 50
    outside(53, 29, 0x03F0, 52, 53),  // 51: word stresses
    leaf(55),  // 52
    leaf(48),  // 53
    leaf(61),  // 54
    outside(55, 0, 0x6800, 56, 61),  // 55: j-2 class
    outside(60, 16, 0x5C00, 57, 60),  // 56: j+2 class
    outside(65, 25, 0x5C00, 58, 59),  // 57: word syllables
    leaf(69),  // 58
    leaf(65),  // 59
    leaf(57),  // 60
    outside(50, 5, 0x0100, 62, 63),  // 61: j-1 place
    leaf(54),  // 62
    leaf(44),  // 63
    leaf(52),  // 64
    leaf(64),  // 65
    outside(70, 17, 0x1280, 67, 104),  // 66: j+2 place
    outside(79, 13, 0x5580, 68, 69),  // 67: j+1 place
    leaf(87),  // 68
    outside(80, 16, 0x08C0, 70, 97),  // 69: j+2 class
    outside(84, 8, 0x1900, 71, 74),  // 70: j class
    below(92, 31, 2, 72, 73),  // 71: phrase in sentence
    leaf(98),  // 72
    leaf(92),  // 73
    outside(83, 0, 0x8DC0, 75, 78),  // 74: j-2 class
    outside(92, 12, 0x2180, 76, 77),  // 75: j+1 class
    leaf(98),  // 76
    leaf(91),  // 77
    outside(79, 5, 0x0580, 79, 86),  // 78: j-1 place
    outside(87, 9, 0x1000, 80, 81),  // 79: j place
    leaf(92),  // 80
    below(88, 8, 7, 82, 85),  // 81: j class
    outside(90, 29, 0x2A40, 83, 84),  // 82: word stresses
    leaf(93),  // 83
    leaf(88),  // 84
    leaf(85),  // 85
    outside(72, 12, 0x1580, 87, 96),  // 86: j+1 class
    outside(72, 29, 0x1090, 88, 95),  // 87: word stresses
    below(74, 20, 3, 89, 92),  // 88: syllable kind
    outside(72, 25, 0x2C00, 90, 91),  // 89: word syllables
    leaf(74),  // 90
    leaf(69),  // 91
    outside(78, 29, 0x2A40, 93, 94),  // 92: word stresses
    leaf(81),  // 93
    leaf(77),  // 94
    leaf(69),  // 95
    leaf(66),  // 96
    outside(69, 29, 0x1984, 98, 101),  // 97: word stresses
    outside(60, 18, 0x4800, 99, 100),  // 98: j+2 stress kind
    leaf(58),  // 99
    leaf(56),  // 100
    outside(69, 0, 0x0840, 102, 103),  // 101: j-2 class
    leaf(71),  // 102
    leaf(67),  // 103
    outside(64, 29, 0x1C54, 105, 116),  // 104: word stresses
    below(58, 32, 4, 106, 113),  // 105: phrases in sentence
    outside(54, 12, 0x58C0, 107, 108),  // 106: j+1 class
    leaf(58),  // 107
    below(49, 31, 2, 109, 110),  // 108: phrase in sentence
    leaf(45),  // 109
    outside(49, 12, 0x50C0, 111, 112),  // 110: j+1 class
    leaf(52),  // 111
    leaf(46),  // 112
    outside(63, 12, 0x0440, 114, 115),  // 113: j+1 class
    leaf(68),  // 114
    leaf(62),  // 115
    outside(68, 16, 0x7940, 117, 120),  // 116: j+2 class
    outside(75, 32, 0x2A00, 118, 119),  // 117: phrases in sentence
    leaf(81),  // 118
    leaf(74),  // 119
    outside(67, 16, 0x7840, 121, 138),  // 120: j+2 class
    below(71, 12, 2, 122, 123),  // 121: j+1 class
    leaf(65),  // 122
    outside(75, 13, 0x4600, 124, 137),  // 123: j+1 place
    below(78, 6, 4, 125, 132),  // 124: j-1 stress kind
    outside(76, 9, 0x1000, 126, 127),  // 125: j place
    leaf(80),  // 126
    below(73, 18, 4, 128, 129),  // 127: j+2 stress kind
    leaf(70),  // 128
    below(73, 0, 7, 130, 131),  // 129: j-2 class
    leaf(73),  // 130
    leaf(75),  // 131
    below(83, 17, 8, 133, 134),  // 132: j+2 place
    leaf(87),  // 133
    below(85, 15, 2, 135, 136),  // 134: j+1 voicing
    leaf(83),  // 135
    leaf(87),  // 136
    leaf(72),  // 137
    outside(61, 0, 0x1980, 139, 140),  // 138: j-2 class
    leaf(63),  // 139
    leaf(56),  // 140
    // Subtree 6.
    outside(71, 21, 0x2000, 1, 138),  // 0: place in syllable
    outside(58, 9, 0x0B00, 2, 119),  // 1: j place
    outside(55, 0, 0xA180, 3, 36),  // 2: j-2 class
    below(51, 28, 1, 4, 5),  // 3: stresses before word
    leaf(43),  // 4
    below(52, 25, 2, 6, 15),  // 5: word syllables
    outside(58, 0, 0x4800, 7, 12),  // 6: j-2 class
    outside(65, 29, 0x1280, 8, 9),  // 7: word stresses
    leaf(70),  // 8
    outside(65, 17, 0x4480, 10, 11),  // 9: j+2 place
    leaf(67),  // 10
    leaf(63),  // 11
    outside(56, 29, 0x18C0, 13, 14),  // 12: word stresses
    leaf(57),  // 13
    leaf(53),  // 14
    below(50, 28, 3, 16, 27),  // 15: stresses before word
    below(48, 4, 7, 17, 18),  // 16: j-1 class
    leaf(50),  // 17
    outside(47, 0, 0x1040, 19, 26),  // 18: j-2 class
    below(49, 4, 8, 20, 23),  // 19: j-1 class
    outside(52, 17, 0x2400, 21, 22),  // 20: j+2 place
    leaf(55),  // 21
    leaf(50),  // 22
    below(46, 25, 3, 24, 25),  // 23: word syllables
    leaf(41),  // 24
    leaf(48),  // 25
    leaf(44),  // 26
    below(55, 25, 4, 28, 33),  // 27: word syllables
    outside(60, 16, 0xDD00, 29, 30),  // 28: j+2 class
    leaf(65),  // 29
    outside(58, 9, 0x5080, 31, 32),  // 30: j place
    leaf(61),  // 31
    leaf(57),  // 32
    outside(49, 29, 0x05F4, 34, 35),  // 33: word stresses
    leaf(50),  // 34
    leaf(45),  // 35
    outside(61, 4, 0x1C80, 37, 80),  // 36: j-1 class
    outside(68, 32, 0x7400, 38, 41),  // 37: phrases in sentence
    below(77, 24, 1, 39, 40),  // 38: syllable in word
    leaf(85),  // 39
    leaf(76),  // 40
    below(67, 5, 8, 42, 69),  // 41: j-1 place
    below(64, 2, 5, 43, 68),  // 42: j-2 stress kind
    outside(62, 16, 0xBD80, 44, 45),  // 43: j+2 class
    leaf(69),  // 44
    below(60, 31, 2, 46, 51),  // 45: phrase in sentence
    outside(55, 17, 0x5300, 47, 50),  // 46: j+2 place
    outside(56, 29, 0x1100, 48, 49),  // 47: word stresses
    leaf(59),  // 48
    leaf(55),  // 49
    leaf(50),  // 50
    outside(61, 29, 0x3EB0, 52, 61),  // 51: word stresses
    below(66, 23, 1, 53, 58),  // 52: unstressed word
    outside(66, 16, 0x2500, 54, 57),  // 53: j+2 class
    below(68, 0, 7, 55, 56),  // 54: j-2 class
    leaf(70),  // 55
    leaf(68),  // 56
    leaf(63),  // 57
    below(70, 29, 9, 59, 60),  // 58: word stresses
    leaf(74),  // 59
    leaf(71),  // 60
    outside(60, 16, 0x0880, 62, 67),  // 61: j+2 class
    below(61, 24, 1, 63, 66),  // 62: syllable in word
    below(64, 5, 3, 64, 65),  // 63: j-1 place
    leaf(62),  // 64
    leaf(66),  // 65
    leaf(58),  // 66
    leaf(56),  // 67
    leaf(68),  // 68
    outside(75, 29, 0x37A0, 70, 73),  // 69: word stresses
    below(83, 20, 1, 71, 72),  // 70: syllable kind
    leaf(88),  // 71
    leaf(85),  // 72
    outside(75, 25, 0x1800, 74, 79),  // 73: word syllables
    below(77, 24, 1, 75, 78),  // 74: syllable in word
    below(80, 0, 7, 76, 77),  // 75: j-2 class
    leaf(83),  // 76
    leaf(79),  // 77
    leaf(76),  // 78
    leaf(72),  // 79
    below(53, 9, 3, 81, 92),  // 80: j place
    outside(63, 5, 0x1080, 82, 87),  // 81: j-1 place
    outside(71, 25, 0x6800, 83, 84),  // 82: word syllables
    leaf(74),  // 83
    outside(73, 29, 0x34A0, 85, 86),  // 84: word stresses
    leaf(77),  // 85
    leaf(72),  // 86
    outside(62, 32, 0x4A00, 88, 91),  // 87: phrases in sentence
    outside(65, 28, 0x5000, 89, 90),  // 88: stresses before word
    leaf(67),  // 89
    leaf(64),  // 90
    leaf(60),  // 91
    outside(48, 29, 0x3630, 93, 98),  // 92: word stresses
    below(40, 4, 5, 94, 95),  // 93: j-1 class
    leaf(35),  // 94
    outside(40, 16, 0x4080, 96, 97),  // 95: j+2 class
    leaf(42),  // 96
    leaf(38),  // 97
    outside(53, 16, 0x7980, 99, 106),  // 98: j+2 class
    below(60, 25, 2, 100, 101),  // 99: word syllables
    leaf(69),  // 100
    below(59, 8, 4, 102, 105),  // 101: j class
    outside(61, 28, 0x4000, 103, 104),  // 102: stresses before word
    leaf(63),  // 103
    leaf(60),  // 104
    leaf(56),  // 105
    outside(51, 29, 0x2410, 107, 116),  // 106: word stresses
    below(56, 13, 8, 108, 115),  // 107: j+1 place
    below(56, 25, 2, 109, 114),  // 108: word syllables
    below(59, 17, 7, 110, 113),  // 109: j+2 place
    outside(64, 32, 0x1A00, 111, 112),  // 110: phrases in sentence
    leaf(68),  // 111
    leaf(62),  // 112
    leaf(58),  // 113
    leaf(53),  // 114
    leaf(59),  // 115
    outside(46, 28, 0xA000, 117, 118),  // 116: stresses before word
    leaf(48),  // 117
    leaf(42),  // 118
    outside(80, 18, 0x5400, 120, 123),  // 119: j+2 stress kind
    outside(89, 4, 0x0880, 121, 122),  // 120: j-1 class
    leaf(95),  // 121
    leaf(90),  // 122
    outside(86, 28, 0x9000, 124, 133),  // 123: stresses before word
    outside(92, 25, 0x1400, 125, 128),  // 124: word syllables
    outside(99, 29, 0x2E40, 126, 127),  // 125: word stresses
    leaf(99),  // 126
    leaf(105),  // 127
    below(90, 0, 5, 129, 132),  // 128: j-2 class
    below(93, 0, 2, 130, 131),  // 129: j-2 class
    leaf(95),  // 130
    leaf(94),  // 131
    leaf(86),  // 132
    outside(82, 5, 0x1180, 134, 135),  // 133: j-1 place
    leaf(84),  // 134
    outside(77, 29, 0x2080, 136, 137),  // 135: word stresses
    leaf(76),  // 136
    leaf(73),  // 137
    below(127, 23, 1, 139, 202),  // 138: unstressed word
    below(149, 4, 3, 140, 155),  // 139: j-1 class
    outside(164, 1, 0x5100, 141, 144),  // 140: j-2 place
    outside(174, 16, 0x4100, 142, 143),  // 141: j+2 class
    leaf(183),  // 142
    leaf(175),  // 143
    outside(166, 32, 0x3000, 145, 150),  // 144: phrases in sentence
    outside(171, 29, 0x24C0, 146, 147),  // 145: word stresses
    leaf(176),  // 146
    below(171, 0, 7, 148, 149),  // 147: j-2 class
    leaf(169),  // 148
    leaf(172),  // 149
    below(163, 32, 3, 151, 154),  // 150: phrases in sentence
    below(163, 0, 7, 152, 153),  // 151: j-2 class
    leaf(165),  // 152
    leaf(161),  // 153
    leaf(161),  // 154
    outside(148, 16, 0x8800, 156, 197),  // 155: j+2 class
    below(153, 17, 8, 157, 194),  // 156: j+2 place
    below(151, 31, 1, 158, 161),  // 157: phrase in sentence
    below(159, 1, 7, 159, 160),  // 158: j-2 place
    leaf(164),  // 159
    leaf(160),  // 160
    outside(147, 0, 0x2080, 162, 185),  // 161: j-2 class
    outside(151, 29, 0x0AC0, 163, 176),  // 162: word stresses
    below(159, 32, 4, 164, 175),  // 163: phrases in sentence
    outside(167, 16, 0x1400, 165, 170),  // 164: j+2 class
    below(174, 25, 4, 166, 167),  // 165: word syllables
    leaf(176),  // 166
    below(179, 29, 10, 168, 169),  // 167: word stresses
    leaf(183),  // 168
    leaf(178),  // 169
    outside(165, 29, 0x1000, 171, 174),  // 170: word stresses
    below(166, 17, 3, 172, 173),  // 171: j+2 place
    leaf(164),  // 172
    leaf(168),  // 173
    leaf(162),  // 174
    leaf(155),  // 175
    outside(144, 25, 0x1000, 177, 182),  // 176: word syllables
    below(145, 7, 2, 178, 181),  // 177: j-1 voicing
    below(143, 29, 8, 179, 180),  // 178: word stresses
    leaf(141),  // 179
    leaf(145),  // 180
    leaf(148),  // 181
    below(137, 4, 7, 183, 184),  // 182: j-1 class
    leaf(136),  // 183
    leaf(131),  // 184
    outside(139, 29, 0x1784, 186, 187),  // 185: word stresses
    leaf(142),  // 186
    outside(130, 28, 0xA000, 188, 189),  // 187: stresses before word
    leaf(132),  // 188
    outside(122, 29, 0x1100, 190, 193),  // 189: word stresses
    below(120, 1, 8, 191, 192),  // 190: j-2 place
    leaf(117),  // 191
    leaf(121),  // 192
    leaf(117),  // 193
    outside(163, 29, 0x02C0, 195, 196),  // 194: word stresses
    leaf(169),  // 195
    leaf(165),  // 196
    outside(137, 0, 0x0100, 198, 201),  // 197: j-2 class
    outside(135, 29, 0x3900, 199, 200),  // 198: word stresses
    leaf(137),  // 199
    leaf(131),  // 200
    leaf(127),  // 201
    outside(115, 5, 0x1180, 203, 204),  // 202: j-1 place
    leaf(122),  // 203
    outside(109, 0, 0xB080, 205, 240),  // 204: j-2 class
    outside(111, 16, 0x2080, 206, 239),  // 205: j+2 class
    below(114, 25, 2, 207, 214),  // 206: word syllables
    outside(123, 29, 0x3300, 208, 211),  // 207: word stresses
    below(133, 17, 5, 209, 210),  // 208: j+2 place
    leaf(136),  // 209
    leaf(139),  // 210
    below(122, 1, 8, 212, 213),  // 211: j-2 place
    leaf(124),  // 212
    leaf(117),  // 213
    outside(110, 29, 0x16E4, 215, 228),  // 214: word stresses
    below(114, 28, 2, 216, 219),  // 215: stresses before word
    below(112, 19, 2, 217, 218),  // 216: j+2 voicing
    leaf(109),  // 217
    leaf(112),  // 218
    below(120, 19, 2, 220, 227),  // 219: j+2 voicing
    outside(125, 31, 0x4000, 221, 226),  // 220: phrase in sentence
    below(130, 17, 3, 222, 225),  // 221: j+2 place
    below(132, 31, 2, 223, 224),  // 222: phrase in sentence
    leaf(134),  // 223
    leaf(131),  // 224
    leaf(133),  // 225
    leaf(125),  // 226
    leaf(119),  // 227
    below(103, 13, 8, 229, 238),  // 228: j+1 place
    below(102, 29, 6, 230, 233),  // 229: word stresses
    below(104, 16, 4, 231, 232),  // 230: j+2 class
    leaf(106),  // 231
    leaf(104),  // 232
    outside(99, 32, 0x6400, 234, 235),  // 233: phrases in sentence
    leaf(100),  // 234
    outside(94, 29, 0x0260, 236, 237),  // 235: word stresses
    leaf(94),  // 236
    leaf(91),  // 237
    leaf(99),  // 238
    leaf(106),  // 239
    outside(99, 29, 0x0C40, 241, 244),  // 240: word stresses
    below(98, 4, 4, 242, 243),  // 241: j-1 class
    leaf(100),  // 242
    leaf(95),  // 243
    leaf(91),  // 244
    // Subtree 7.
    outside(60, 8, 0x40C0, 1, 92),  // 0: j class
    outside(45, 6, 0x0C00, 2, 33),  // 1: j-1 stress kind
    outside(38, 13, 0x4C00, 3, 28),  // 2: j+1 place
    outside(36, 5, 0x1000, 4, 15),  // 3: j-1 place
    outside(34, 13, 0x2300, 5, 10),  // 4: j+1 place
    outside(39, 0, 0x3D40, 6, 9),  // 5: j-2 class
    outside(45, 29, 0x0280, 7, 8),  // 6: word stresses
    leaf(51),  // 7
    leaf(44),  // 8
    leaf(39),  // 9
    below(31, 23, 1, 11, 14),  // 10: unstressed word
    outside(34, 16, 0xDD00, 12, 13),  // 11: j+2 class
    leaf(37),  // 12
    leaf(34),  // 13
    leaf(29),  // 14
    below(46, 25, 2, 16, 21),  // 15: word syllables
    below(59, 0, 7, 17, 18),  // 16: j-2 class
    leaf(57),  // 17
    below(72, 29, 7, 19, 20),  // 18: word stresses
    leaf(78),  // 19
    leaf(78),  // 20
    outside(45, 17, 0xD580, 22, 23),  // 21: j+2 place
    leaf(48),  // 22
    outside(43, 28, 0xB000, 24, 27),  // 23: stresses before word
    outside(47, 29, 0x0800, 25, 26),  // 24: word stresses
    leaf(47),  // 25
    leaf(51),  // 26
    leaf(40),  // 27
    outside(49, 29, 0x0F20, 29, 30),  // 28: word stresses
    leaf(56),  // 29
    outside(50, 12, 0x1900, 31, 32),  // 30: j+1 class
    leaf(52),  // 31
    leaf(49),  // 32
    outside(55, 13, 0x5D00, 34, 69),  // 33: j+1 place
    below(71, 14, 4, 35, 66),  // 34: j+1 stress kind
    outside(72, 17, 0xDB00, 36, 39),  // 35: j+2 place
    below(81, 16, 7, 37, 38),  // 36: j+2 class
    leaf(80),  // 37
    leaf(90),  // 38
    outside(69, 18, 0x9400, 40, 65),  // 39: j+2 stress kind
    outside(76, 28, 0xD000, 41, 60),  // 40: stresses before word
    outside(86, 5, 0x0280, 42, 49),  // 41: j-1 place
    outside(97, 0, 0x1440, 43, 46),  // 42: j-2 class
    below(109, 0, 7, 44, 45),  // 43: j-2 class
    leaf(117),  // 44
    leaf(114),  // 45
    outside(94, 29, 0x0120, 47, 48),  // 46: word stresses
    leaf(96),  // 47
    leaf(90),  // 48
    outside(83, 0, 0x0500, 50, 55),  // 49: j-2 class
    below(89, 32, 3, 51, 52),  // 50: phrases in sentence
    leaf(96),  // 51
    below(86, 0, 8, 53, 54),  // 52: j-2 class
    leaf(85),  // 53
    leaf(83),  // 54
    outside(76, 1, 0x4200, 56, 59),  // 55: j-2 place
    outside(75, 29, 0x0A00, 57, 58),  // 56: word stresses
    leaf(77),  // 57
    leaf(73),  // 58
    leaf(71),  // 59
    below(67, 32, 5, 61, 62),  // 60: phrases in sentence
    leaf(58),  // 61
    below(70, 0, 7, 63, 64),  // 62: j-2 class
    leaf(74),  // 63
    leaf(68),  // 64
    leaf(58),  // 65
    below(82, 32, 2, 67, 68),  // 66: phrases in sentence
    leaf(90),  // 67
    leaf(86),  // 68
    below(49, 4, 8, 70, 85),  // 69: j-1 class
    below(45, 20, 1, 71, 72),  // 70: syllable kind
    leaf(39),  // 71
    outside(47, 12, 0x54C0, 73, 82),  // 72: j+1 class
    below(50, 18, 4, 74, 81),  // 73: j+2 stress kind
    below(50, 29, 6, 75, 76),  // 74: word stresses
    leaf(46),  // 75
    outside(55, 0, 0x5940, 77, 78),  // 76: j-2 class
    leaf(57),  // 77
    below(56, 13, 3, 79, 80),  // 78: j+1 place
    leaf(58),  // 79
    leaf(55),  // 80
    leaf(53),  // 81
    outside(43, 0, 0x47C0, 83, 84),  // 82: j-2 class
    leaf(47),  // 83
    leaf(39),  // 84
    below(58, 0, 5, 86, 89),  // 85: j-2 class
    outside(67, 32, 0x4400, 87, 88),  // 86: phrases in sentence
    leaf(72),  // 87
    leaf(69),  // 88
    below(58, 12, 7, 90, 91),  // 89: j+1 class
    leaf(60),  // 90
    leaf(56),  // 91
    outside(71, 24, 0xA000, 93, 138),  // 92: syllable in word
    outside(57, 13, 0x2500, 94, 133),  // 93: j+1 place
    below(58, 4, 3, 95, 98),  // 94: j-1 class
    outside(65, 29, 0x0C40, 96, 97),  // 95: word stresses
    leaf(72),  // 96
    leaf(65),  // 97
    outside(57, 20, 0xD000, 99, 108),  // 98: syllable kind
    outside(62, 1, 0x1100, 100, 101),  // 99: j-2 place
    leaf(68),  // 100
    outside(60, 16, 0x1300, 102, 103),  // 101: j+2 class
    leaf(64),  // 102
    outside(55, 29, 0x0610, 104, 105),  // 103: word stresses
    leaf(56),  // 104
    below(51, 28, 1, 106, 107),  // 105: stresses before word
    leaf(47),  // 106
    leaf(52),  // 107
    below(54, 7, 2, 109, 124),  // 108: j-1 voicing
    below(48, 17, 7, 110, 113),  // 109: j+2 place
    outside(41, 29, 0x0080, 111, 112),  // 110: word stresses
    leaf(37),  // 111
    leaf(43),  // 112
    outside(53, 29, 0x1834, 114, 123),  // 113: word stresses
    outside(58, 12, 0x4500, 115, 122),  // 114: j+1 class
    below(64, 29, 6, 116, 117),  // 115: word stresses
    leaf(67),  // 116
    outside(66, 28, 0x9000, 118, 121),  // 117: stresses before word
    below(70, 29, 8, 119, 120),  // 118: word stresses
    leaf(74),  // 119
    leaf(70),  // 120
    leaf(64),  // 121
    leaf(56),  // 122
    leaf(50),  // 123
    outside(59, 12, 0x1000, 125, 132),  // 124: j+1 class
    outside(62, 2, 0x5400, 126, 127),  // 125: j-2 stress kind
    leaf(65),  // 126
    outside(62, 16, 0x5080, 128, 131),  // 127: j+2 class
    outside(65, 29, 0x0680, 129, 130),  // 128: word stresses
    leaf(69),  // 129
    leaf(62),  // 130
    leaf(57),  // 131
    leaf(52),  // 132
    outside(50, 1, 0x7580, 134, 137),  // 133: j-2 place
    below(52, 8, 9, 135, 136),  // 134: j class
    leaf(51),  // 135
    leaf(55),  // 136
    leaf(46),  // 137
    outside(79, 0, 0x2040, 139, 326),  // 138: j-2 class
    outside(75, 10, 0x0400, 140, 257),  // 139: j stress kind
    outside(65, 4, 0x2D80, 141, 158),  // 140: j-1 class
    outside(80, 29, 0x01B4, 142, 151),  // 141: word stresses
    outside(78, 25, 0x5000, 143, 148),  // 142: word syllables
    outside(83, 16, 0x0100, 144, 147),  // 143: j+2 class
    outside(90, 28, 0x2000, 145, 146),  // 144: stresses before word
    leaf(96),  // 145
    leaf(89),  // 146
    leaf(81),  // 147
    outside(70, 29, 0x2200, 149, 150),  // 148: word stresses
    leaf(64),  // 149
    leaf(71),  // 150
    outside(94, 13, 0x4600, 152, 155),  // 151: j+1 place
    below(106, 29, 10, 153, 154),  // 152: word stresses
    leaf(112),  // 153
    leaf(110),  // 154
    outside(95, 17, 0x1400, 156, 157),  // 155: j+2 place
    leaf(98),  // 156
    leaf(93),  // 157
    outside(62, 16, 0xE9C0, 159, 178),  // 158: j+2 class
    outside(74, 1, 0x5580, 160, 169),  // 159: j-2 place
    outside(86, 29, 0x1B00, 161, 162),  // 160: word stresses
    leaf(96),  // 161
    below(88, 32, 3, 163, 168),  // 162: phrases in sentence
    outside(91, 4, 0x0480, 164, 167),  // 163: j-1 class
    below(95, 29, 6, 165, 166),  // 164: word stresses
    leaf(94),  // 165
    leaf(99),  // 166
    leaf(90),  // 167
    leaf(86),  // 168
    outside(71, 29, 0x10B0, 170, 173),  // 169: word stresses
    outside(66, 1, 0x5080, 171, 172),  // 170: j-2 place
    leaf(67),  // 171
    leaf(61),  // 172
    below(75, 16, 5, 174, 175),  // 173: j+2 class
    leaf(73),  // 174
    outside(80, 0, 0x1800, 176, 177),  // 175: j-2 class
    leaf(86),  // 176
    leaf(79),  // 177
    outside(58, 12, 0x39C0, 179, 196),  // 178: j+1 class
    outside(69, 29, 0x2360, 180, 189),  // 179: word stresses
    outside(80, 18, 0x4800, 181, 186),  // 180: j+2 stress kind
    below(88, 7, 2, 182, 185),  // 181: j-1 voicing
    outside(97, 29, 0x1004, 183, 184),  // 182: word stresses
    leaf(102),  // 183
    leaf(99),  // 184
    leaf(88),  // 185
    below(80, 4, 5, 187, 188),  // 186: j-1 class
    leaf(83),  // 187
    leaf(78),  // 188
    below(67, 16, 8, 190, 193),  // 189: j+2 class
    below(62, 9, 8, 191, 192),  // 190: j place
    leaf(57),  // 191
    leaf(63),  // 192
    below(70, 17, 8, 194, 195),  // 193: j+2 place
    leaf(70),  // 194
    leaf(74),  // 195
    below(55, 6, 5, 197, 256),  // 196: j-1 stress kind
    outside(54, 13, 0x4680, 198, 229),  // 197: j+1 place
    outside(60, 29, 0x0024, 199, 226),  // 198: word stresses
    outside(58, 29, 0x06C0, 200, 209),  // 199: word stresses
    outside(53, 4, 0x0980, 201, 206),  // 200: j-1 class
    outside(57, 18, 0x4C00, 202, 205),  // 201: j+2 stress kind
    outside(62, 29, 0x0810, 203, 204),  // 202: word stresses
    leaf(67),  // 203
    leaf(62),  // 204
    leaf(54),  // 205
    outside(47, 25, 0x5C00, 207, 208),  // 206: word syllables
    leaf(48),  // 207
    leaf(41),  // 208
    outside(64, 17, 0x8480, 210, 223),  // 209: j+2 place
    outside(70, 0, 0x0C80, 211, 222),  // 210: j-2 class
    below(76, 31, 2, 212, 213),  // 211: phrase in sentence
    leaf(74),  // 212
    outside(81, 29, 0x0440, 214, 217),  // 213: word stresses
    below(86, 22, 3, 215, 216),  // 214: syllable length
    leaf(91),  // 215
    leaf(86),  // 216
    outside(81, 1, 0x8280, 218, 219),  // 217: j-2 place
    leaf(84),  // 218
    below(78, 4, 7, 220, 221),  // 219: j-1 class
    leaf(78),  // 220
    leaf(76),  // 221
    leaf(68),  // 222
    outside(61, 2, 0xC800, 224, 225),  // 223: j-2 stress kind
    leaf(62),  // 224
    leaf(57),  // 225
    outside(69, 0, 0x4400, 227, 228),  // 226: j-2 class
    leaf(76),  // 227
    leaf(69),  // 228
    below(50, 0, 4, 230, 239),  // 229: j-2 class
    below(57, 16, 4, 231, 232),  // 230: j+2 class
    leaf(60),  // 231
    below(60, 5, 7, 233, 236),  // 232: j-1 place
    below(64, 29, 5, 234, 235),  // 233: word stresses
    leaf(68),  // 234
    leaf(64),  // 235
    below(58, 4, 8, 237, 238),  // 236: j-1 class
    leaf(56),  // 237
    leaf(60),  // 238
    outside(47, 29, 0x1910, 240, 245),  // 239: word stresses
    outside(44, 25, 0x1000, 241, 244),  // 240: word syllables
    below(44, 1, 3, 242, 243),  // 241: j-2 place
    leaf(48),  // 242
    leaf(43),  // 243
    leaf(39),  // 244
    outside(51, 18, 0xD400, 246, 249),  // 245: j+2 stress kind
    below(55, 1, 7, 247, 248),  // 246: j-2 place
    leaf(53),  // 247
    leaf(61),  // 248
    below(50, 31, 1, 250, 251),  // 249: phrase in sentence
    leaf(53),  // 250
    outside(49, 16, 0x40C0, 252, 255),  // 251: j+2 class
    outside(50, 32, 0x5A00, 253, 254),  // 252: phrases in sentence
    leaf(53),  // 253
    leaf(48),  // 254
    leaf(46),  // 255
    leaf(59),  // 256
    outside(85, 21, 0x2000, 258, 301),  // 257: place in syllable
    outside(83, 1, 0x4800, 259, 298),  // 258: j-2 place
    outside(85, 32, 0x7600, 260, 263),  // 259: phrases in sentence
    outside(93, 4, 0x1500, 261, 262),  // 260: j-1 class
    leaf(100),  // 261
    leaf(94),  // 262
    outside(84, 29, 0x1F60, 264, 269),  // 263: word stresses
    outside(76, 18, 0x5000, 265, 266),  // 264: j+2 stress kind
    leaf(80),  // 265
    outside(70, 16, 0x2C00, 267, 268),  // 266: j+2 class
    leaf(71),  // 267
    leaf(64),  // 268
    below(87, 12, 3, 270, 271),  // 269: j+1 class
    leaf(84),  // 270
    outside(88, 13, 0x0500, 272, 293),  // 271: j+1 place
    outside(91, 1, 0x1200, 273, 288),  // 272: j-2 place
    outside(98, 32, 0x6400, 274, 277),  // 273: phrases in sentence
    below(103, 1, 8, 275, 276),  // 274: j-2 place
    leaf(107),  // 275
    leaf(105),  // 276
    outside(98, 5, 0x1400, 278, 279),  // 277: j-1 place
    leaf(102),  // 278
    outside(95, 29, 0x0700, 280, 285),  // 279: word stresses
    outside(97, 20, 0xD000, 281, 282),  // 280: syllable kind
    leaf(101),  // 281
    outside(96, 29, 0x0800, 283, 284),  // 282: word stresses
    leaf(98),  // 283
    leaf(94),  // 284
    outside(91, 20, 0x6000, 286, 287),  // 285: syllable kind
    leaf(93),  // 286
    leaf(87),  // 287
    outside(88, 16, 0x3980, 289, 290),  // 288: j+2 class
    leaf(90),  // 289
    below(84, 15, 2, 291, 292),  // 290: j+1 voicing
    leaf(81),  // 291
    leaf(87),  // 292
    below(82, 18, 2, 294, 297),  // 293: j+2 stress kind
    below(79, 6, 4, 295, 296),  // 294: j-1 stress kind
    leaf(79),  // 295
    leaf(76),  // 296
    leaf(84),  // 297
    outside(70, 29, 0x3C20, 299, 300),  // 298: word stresses
    leaf(68),  // 299
    leaf(61),  // 300
    outside(98, 25, 0x5C00, 302, 311),  // 301: word syllables
    below(112, 6, 4, 303, 308),  // 302: j-1 stress kind
    outside(115, 29, 0x1400, 304, 307),  // 303: word stresses
    outside(119, 0, 0x1100, 305, 306),  // 304: j-2 class
    leaf(124),  // 305
    leaf(118),  // 306
    leaf(112),  // 307
    below(121, 29, 6, 309, 310),  // 308: word stresses
    leaf(130),  // 309
    leaf(120),  // 310
    outside(93, 29, 0x00D0, 312, 323),  // 311: word stresses
    below(86, 5, 7, 313, 318),  // 312: j-1 place
    outside(78, 1, 0x5080, 314, 317),  // 313: j-2 place
    below(80, 31, 2, 315, 316),  // 314: phrase in sentence
    leaf(82),  // 315
    leaf(79),  // 316
    leaf(70),  // 317
    below(90, 0, 7, 319, 322),  // 318: j-2 class
    below(88, 12, 5, 320, 321),  // 319: j+1 class
    leaf(90),  // 320
    leaf(85),  // 321
    leaf(96),  // 322
    below(100, 12, 5, 324, 325),  // 323: j+1 class
    leaf(101),  // 324
    leaf(105),  // 325
    outside(102, 20, 0xB000, 327, 366),  // 326: syllable kind
    outside(124, 12, 0x5C80, 328, 341),  // 327: j+1 class
    outside(145, 29, 0x2200, 329, 336),  // 328: word stresses
    outside(163, 13, 0x0200, 330, 335),  // 329: j+1 place
    below(177, 31, 1, 331, 332),  // 330: phrase in sentence
    leaf(177),  // 331
    outside(189, 29, 0x0060, 333, 334),  // 332: word stresses
    leaf(199),  // 333
    leaf(190),  // 334
    leaf(162),  // 335
    outside(143, 28, 0xA000, 337, 338),  // 336: stresses before word
    leaf(145),  // 337
    below(141, 32, 4, 339, 340),  // 338: phrases in sentence
    leaf(137),  // 339
    leaf(142),  // 340
    outside(118, 29, 0x2A20, 342, 357),  // 341: word stresses
    outside(108, 12, 0x4080, 343, 356),  // 342: j+1 class
    below(104, 17, 5, 344, 347),  // 343: j+2 place
    outside(100, 9, 0x1080, 345, 346),  // 344: j place
    leaf(101),  // 345
    leaf(96),  // 346
    outside(104, 28, 0xD000, 348, 353),  // 347: stresses before word
    below(108, 32, 5, 349, 352),  // 348: phrases in sentence
    below(113, 16, 8, 350, 351),  // 349: j+2 class
    leaf(117),  // 350
    leaf(115),  // 351
    leaf(106),  // 352
    below(101, 17, 8, 354, 355),  // 353: j+2 place
    leaf(101),  // 354
    leaf(98),  // 355
    leaf(105),  // 356
    below(127, 23, 1, 358, 359),  // 357: unstressed word
    leaf(125),  // 358
    below(137, 13, 3, 360, 365),  // 359: j+1 place
    below(144, 17, 8, 361, 362),  // 360: j+2 place
    leaf(149),  // 361
    below(146, 31, 2, 363, 364),  // 362: phrase in sentence
    leaf(146),  // 363
    leaf(149),  // 364
    leaf(137),  // 365
    outside(85, 16, 0x2DC0, 367, 368),  // 366: j+2 class
    leaf(89),  // 367
    below(75, 32, 5, 369, 376),  // 368: phrases in sentence
    outside(68, 25, 0x6400, 370, 371),  // 369: word syllables
    leaf(70),  // 370
    below(62, 15, 2, 372, 375),  // 371: j+1 voicing
    outside(57, 28, 0xA000, 373, 374),  // 372: stresses before word
    leaf(59),  // 373
    leaf(52),  // 374
    leaf(64),  // 375
    leaf(79),  // 376
    // Subtree 8.
    outside(99, 32, 0x6400, 1, 12),  // 0: phrases in sentence
    below(107, 13, 8, 2, 11),  // 1: j+1 place
    outside(109, 29, 0x0A50, 3, 8),  // 2: word stresses
    outside(112, 31, 0xA000, 4, 7),  // 3: phrase in sentence
    below(114, 8, 4, 5, 6),  // 4: j class
    leaf(115),  // 5
    leaf(115),  // 6
    leaf(112),  // 7
    below(108, 8, 7, 9, 10),  // 8: j class
    leaf(107),  // 9
    leaf(108),  // 10
    leaf(111),  // 11
    below(94, 23, 1, 13, 88),  // 12: unstressed word
    outside(88, 29, 0x32C4, 14, 77),  // 13: word stresses
    below(90, 8, 8, 15, 76),  // 14: j class
    outside(90, 29, 0x4920, 16, 17),  // 15: word stresses
    leaf(91),  // 16
    below(90, 8, 4, 18, 75),  // 17: j class
    outside(90, 0, 0x0100, 19, 74),  // 18: j-2 class
    outside(90, 1, 0x0100, 20, 73),  // 19: j-2 place
    outside(90, 2, 0x1000, 21, 72),  // 20: j-2 stress kind
    outside(90, 3, 0x4000, 22, 71),  // 21: j-2 voicing
    outside(90, 8, 0x4000, 23, 70),  // 22: j class
    outside(90, 9, 0x1000, 24, 69),  // 23: j place
    outside(90, 9, 0x0400, 25, 68),  // 24: j place
    outside(90, 9, 0x0200, 26, 67),  // 25: j place
    outside(90, 9, 0x0100, 27, 66),  // 26: j place
    outside(90, 9, 0x0080, 28, 65),  // 27: j place
    outside(90, 10, 0x1000, 29, 64),  // 28: j stress kind
    outside(90, 12, 0x4000, 30, 63),  // 29: j+1 class
    outside(90, 12, 0x2000, 31, 62),  // 30: j+1 class
    outside(90, 12, 0x1000, 32, 61),  // 31: j+1 class
    outside(90, 12, 0x0400, 33, 60),  // 32: j+1 class
    outside(90, 12, 0x0080, 34, 59),  // 33: j+1 class
    outside(90, 13, 0x1000, 35, 58),  // 34: j+1 place
    outside(90, 13, 0x0400, 36, 57),  // 35: j+1 place
    outside(90, 13, 0x0100, 37, 56),  // 36: j+1 place
    outside(90, 13, 0x0080, 38, 55),  // 37: j+1 place
    outside(90, 14, 0x4000, 39, 54),  // 38: j+1 stress kind
    outside(90, 14, 0x1000, 40, 53),  // 39: j+1 stress kind
    outside(90, 14, 0x0400, 41, 52),  // 40: j+1 stress kind
    outside(90, 15, 0x2000, 42, 51),  // 41: j+1 voicing
    outside(90, 16, 0x4000, 43, 50),  // 42: j+2 class
    outside(90, 16, 0x1000, 44, 49),  // 43: j+2 class
    outside(90, 16, 0x0800, 45, 48),  // 44: j+2 class
    outside(90, 16, 0x0400, 46, 47),  // 45: j+2 class
    leaf(90),  // 46
    leaf(90),  // 47
    leaf(90),  // 48
    leaf(90),  // 49
    leaf(90),  // 50
    leaf(90),  // 51
    leaf(90),  // 52
    leaf(90),  // 53
    leaf(90),  // 54
    leaf(90),  // 55
    leaf(90),  // 56
    leaf(90),  // 57
    leaf(90),  // 58
    leaf(90),  // 59
    leaf(90),  // 60
    leaf(90),  // 61
    leaf(90),  // 62
    leaf(90),  // 63
    leaf(90),  // 64
    leaf(90),  // 65
    leaf(90),  // 66
    leaf(90),  // 67
    leaf(90),  // 68
    leaf(90),  // 69
    leaf(90),  // 70
    leaf(90),  // 71
    leaf(90),  // 72
    leaf(90),  // 73
    leaf(90),  // 74
    leaf(90),  // 75
    leaf(91),  // 76
    outside(83, 9, 0x5100, 78, 79),  // 77: j place
    leaf(84),  // 78
    outside(78, 29, 0x0200, 80, 87),  // 79: word stresses
    below(76, 9, 3, 81, 84),  // 80: j place
    outside(76, 29, 0x20C0, 82, 83),  // 81: word stresses
    leaf(76),  // 82
    leaf(76),  // 83
    below(74, 13, 5, 85, 86),  // 84: j+1 place
    leaf(73),  // 85
    leaf(73),  // 86
    leaf(77),  // 87
    outside(97, 17, 0x4580, 89, 94),  // 88: j+2 place
    outside(101, 29, 0x4200, 90, 91),  // 89: word stresses
    leaf(105),  // 90
    below(102, 0, 7, 92, 93),  // 91: j-2 class
    leaf(102),  // 92
    leaf(102),  // 93
    outside(95, 29, 0x0400, 95, 98),  // 94: word stresses
    below(93, 0, 7, 96, 97),  // 95: j-2 class
    leaf(92),  // 96
    leaf(92),  // 97
    leaf(95),  // 98
    // Subtree 9.
    outside(95, 12, 0x8040, 1, 518),  // 0: j+1 class
    outside(93, 12, 0x6600, 2, 281),  // 1: j+1 class
    outside(83, 12, 0x0980, 3, 108),  // 2: j+1 class
    outside(73, 17, 0x4280, 4, 83),  // 3: j+2 place
    below(68, 22, 2, 5, 6),  // 4: syllable length
    leaf(73),  // 5
    outside(66, 29, 0x79C0, 7, 28),  // 6: word stresses
    outside(59, 0, 0x3D40, 8, 11),  // 7: j-2 class
    below(65, 5, 3, 9, 10),  // 8: j-1 place
    leaf(66),  // 9
    leaf(70),  // 10
    outside(54, 22, 0x2800, 12, 17),  // 11: syllable length
    outside(59, 25, 0x3600, 13, 14),  // 12: word syllables
    leaf(63),  // 13
    outside(57, 4, 0x2500, 15, 16),  // 14: j-1 class
    leaf(57),  // 15
    leaf(54),  // 16
    below(48, 28, 2, 18, 21),  // 17: stresses before word
    outside(49, 24, 0x4000, 19, 20),  // 18: syllable in word
    leaf(52),  // 19
    leaf(48),  // 20
    outside(43, 1, 0x0480, 22, 27),  // 21: j-2 place
    below(43, 25, 3, 23, 24),  // 22: word syllables
    leaf(45),  // 23
    below(41, 32, 2, 25, 26),  // 24: phrases in sentence
    leaf(43),  // 25
    leaf(39),  // 26
    leaf(40),  // 27
    outside(71, 16, 0x5D00, 29, 40),  // 28: j+2 class
    outside(82, 0, 0x8C80, 30, 33),  // 29: j-2 class
    below(92, 7, 2, 31, 32),  // 30: j-1 voicing
    leaf(99),  // 31
    leaf(95),  // 32
    outside(83, 29, 0x2880, 34, 37),  // 33: word stresses
    outside(88, 25, 0x6800, 35, 36),  // 34: word syllables
    leaf(91),  // 35
    leaf(91),  // 36
    outside(78, 25, 0x2C00, 38, 39),  // 37: word syllables
    leaf(78),  // 38
    leaf(74),  // 39
    outside(69, 9, 0x0100, 41, 66),  // 40: j place
    outside(73, 1, 0x5500, 42, 49),  // 41: j-2 place
    outside(80, 29, 0x4180, 43, 48),  // 42: word stresses
    outside(84, 32, 0x1800, 44, 47),  // 43: phrases in sentence
    outside(89, 1, 0x0200, 45, 46),  // 44: j-2 place
    leaf(92),  // 45
    leaf(90),  // 46
    leaf(83),  // 47
    leaf(82),  // 48
    outside(72, 1, 0x0400, 50, 65),  // 49: j-2 place
    below(72, 22, 4, 51, 62),  // 50: syllable length
    outside(71, 29, 0x1980, 52, 57),  // 51: word stresses
    below(74, 19, 2, 53, 56),  // 52: j+2 voicing
    outside(77, 0, 0x0100, 54, 55),  // 53: j-2 class
    leaf(80),  // 54
    leaf(77),  // 55
    leaf(73),  // 56
    below(69, 0, 3, 58, 59),  // 57: j-2 class
    leaf(71),  // 58
    outside(66, 4, 0x1840, 60, 61),  // 59: j-1 class
    leaf(68),  // 60
    leaf(64),  // 61
    outside(76, 32, 0x4800, 63, 64),  // 62: phrases in sentence
    leaf(77),  // 63
    leaf(77),  // 64
    leaf(68),  // 65
    outside(64, 4, 0x1440, 67, 74),  // 66: j-1 class
    below(69, 29, 2, 68, 69),  // 67: word stresses
    leaf(73),  // 68
    outside(69, 0, 0x9880, 70, 73),  // 69: j-2 class
    outside(72, 32, 0x0400, 71, 72),  // 70: phrases in sentence
    leaf(73),  // 71
    leaf(70),  // 72
    leaf(66),  // 73
    below(57, 19, 2, 75, 78),  // 74: j+2 voicing
    below(60, 29, 7, 76, 77),  // 75: word stresses
    leaf(63),  // 76
    leaf(60),  // 77
    outside(53, 29, 0x3840, 79, 82),  // 78: word stresses
    outside(54, 0, 0xED80, 80, 81),  // 79: j-2 class
    leaf(56),  // 80
    leaf(54),  // 81
    leaf(48),  // 82
    outside(86, 4, 0x5CC0, 84, 91),  // 83: j-1 class
    outside(98, 1, 0x1480, 85, 86),  // 84: j-2 place
    leaf(103),  // 85
    outside(103, 29, 0x1020, 87, 90),  // 86: word stresses
    below(108, 32, 5, 88, 89),  // 87: phrases in sentence
    leaf(110),  // 88
    leaf(110),  // 89
    leaf(102),  // 90
    below(85, 13, 4, 92, 105),  // 91: j+1 place
    outside(87, 29, 0x6070, 93, 100),  // 92: word stresses
    outside(85, 9, 0x0100, 94, 99),  // 93: j place
    outside(86, 29, 0x0600, 95, 96),  // 94: word stresses
    leaf(85),  // 95
    outside(88, 0, 0x2100, 97, 98),  // 96: j-2 class
    leaf(90),  // 97
    leaf(88),  // 98
    leaf(82),  // 99
    outside(92, 32, 0x5800, 101, 102),  // 100: phrases in sentence
    leaf(95),  // 101
    outside(92, 22, 0x2800, 103, 104),  // 102: syllable length
    leaf(95),  // 103
    leaf(91),  // 104
    outside(78, 29, 0x2F00, 106, 107),  // 105: word stresses
    leaf(78),  // 106
    leaf(72),  // 107
    outside(91, 22, 0x3400, 109, 126),  // 108: syllable length
    outside(106, 17, 0x9380, 110, 113),  // 109: j+2 place
    below(113, 5, 7, 111, 112),  // 110: j-1 place
    leaf(115),  // 111
    leaf(119),  // 112
    outside(109, 0, 0xA800, 114, 123),  // 113: j-2 class
    outside(116, 29, 0x03D0, 115, 118),  // 114: word stresses
    below(123, 0, 7, 116, 117),  // 115: j-2 class
    leaf(128),  // 116
    leaf(125),  // 117
    below(112, 4, 5, 119, 120),  // 118: j-1 class
    leaf(109),  // 119
    outside(111, 6, 0x1800, 121, 122),  // 120: j-1 stress kind
    leaf(112),  // 121
    leaf(109),  // 122
    below(101, 4, 7, 124, 125),  // 123: j-1 class
    leaf(99),  // 124
    leaf(98),  // 125
    outside(88, 13, 0x5D80, 127, 136),  // 126: j+1 place
    outside(103, 4, 0x1500, 128, 131),  // 127: j-1 class
    outside(113, 29, 0x4C00, 129, 130),  // 128: word stresses
    leaf(118),  // 129
    leaf(118),  // 130
    outside(105, 29, 0x3A00, 132, 135),  // 131: word stresses
    outside(109, 1, 0x5280, 133, 134),  // 132: j-2 place
    leaf(113),  // 133
    leaf(109),  // 134
    leaf(103),  // 135
    outside(87, 20, 0x5000, 137, 228),  // 136: syllable kind
    outside(90, 1, 0x5200, 138, 185),  // 137: j-2 place
    outside(96, 32, 0x7400, 139, 142),  // 138: phrases in sentence
    below(106, 0, 7, 140, 141),  // 139: j-2 class
    leaf(116),  // 140
    leaf(106),  // 141
    outside(95, 5, 0x2C80, 143, 178),  // 142: j-1 place
    outside(102, 4, 0x3000, 144, 161),  // 143: j-1 class
    below(111, 25, 3, 145, 156),  // 144: word syllables
    outside(121, 13, 0x4400, 146, 153),  // 145: j+1 place
    outside(132, 16, 0x2880, 147, 150),  // 146: j+2 class
    below(145, 4, 4, 148, 149),  // 147: j-1 class
    leaf(148),  // 148
    leaf(153),  // 149
    outside(129, 29, 0x1004, 151, 152),  // 150: word stresses
    leaf(130),  // 151
    leaf(127),  // 152
    outside(117, 1, 0x8480, 154, 155),  // 153: j-2 place
    leaf(117),  // 154
    leaf(113),  // 155
    outside(107, 16, 0x1880, 157, 160),  // 156: j+2 class
    outside(108, 29, 0x00E0, 158, 159),  // 157: word stresses
    leaf(110),  // 158
    leaf(105),  // 159
    leaf(101),  // 160
    below(94, 16, 4, 162, 163),  // 161: j+2 class
    leaf(102),  // 162
    outside(87, 1, 0x8480, 164, 169),  // 163: j-2 place
    outside(90, 29, 0x0204, 165, 168),  // 164: word stresses
    outside(93, 28, 0xA000, 166, 167),  // 165: stresses before word
    leaf(96),  // 166
    leaf(93),  // 167
    leaf(88),  // 168
    below(82, 14, 4, 170, 177),  // 169: j+1 stress kind
    outside(78, 29, 0x7400, 171, 174),  // 170: word stresses
    outside(78, 0, 0x0100, 172, 173),  // 171: j-2 class
    leaf(80),  // 172
    leaf(77),  // 173
    below(73, 5, 3, 175, 176),  // 174: j-1 place
    leaf(73),  // 175
    leaf(69),  // 176
    leaf(84),  // 177
    outside(83, 18, 0xC800, 179, 182),  // 178: j+2 stress kind
    outside(83, 29, 0x1794, 180, 181),  // 179: word stresses
    leaf(86),  // 180
    leaf(81),  // 181
    outside(74, 29, 0x4644, 183, 184),  // 182: word stresses
    leaf(69),  // 183
    leaf(71),  // 184
    outside(85, 25, 0x7200, 186, 193),  // 185: word syllables
    outside(94, 29, 0x28D4, 187, 190),  // 186: word stresses
    below(103, 13, 5, 188, 189),  // 187: j+1 place
    leaf(105),  // 188
    leaf(107),  // 189
    outside(91, 4, 0x2040, 191, 192),  // 190: j-1 class
    leaf(90),  // 191
    leaf(89),  // 192
    outside(82, 0, 0x7900, 194, 201),  // 193: j-2 class
    outside(88, 32, 0x7200, 195, 196),  // 194: phrases in sentence
    leaf(93),  // 195
    outside(89, 29, 0x6930, 197, 200),  // 196: word stresses
    below(94, 18, 4, 198, 199),  // 197: j+2 stress kind
    leaf(94),  // 198
    leaf(99),  // 199
    leaf(86),  // 200
    outside(79, 28, 0xA000, 202, 215),  // 201: stresses before word
    below(84, 18, 4, 203, 212),  // 202: j+2 stress kind
    below(88, 17, 8, 204, 207),  // 203: j+2 place
    outside(93, 29, 0x2100, 205, 206),  // 204: word stresses
    leaf(97),  // 205
    leaf(91),  // 206
    outside(87, 29, 0x1800, 208, 211),  // 207: word stresses
    below(89, 4, 2, 209, 210),  // 208: j-1 class
    leaf(88),  // 209
    leaf(91),  // 210
    leaf(84),  // 211
    below(81, 5, 4, 213, 214),  // 212: j-1 place
    leaf(81),  // 213
    leaf(79),  // 214
    outside(74, 4, 0x6340, 216, 221),  // 215: j-1 class
    outside(76, 29, 0x3CC0, 217, 220),  // 216: word stresses
    outside(80, 17, 0x1280, 218, 219),  // 217: j+2 place
    leaf(81),  // 218
    leaf(81),  // 219
    leaf(74),  // 220
    outside(69, 29, 0x2310, 222, 225),  // 221: word stresses
    outside(70, 1, 0x4200, 223, 224),  // 222: j-2 place
    leaf(73),  // 223
    leaf(69),  // 224
    below(64, 0, 4, 226, 227),  // 225: j-2 class
    leaf(64),  // 226
    leaf(59),  // 227
    outside(78, 29, 0x7804, 229, 260),  // 228: word stresses
    outside(70, 29, 0x03E0, 230, 237),  // 229: word stresses
    outside(63, 16, 0x9580, 231, 234),  // 230: j+2 class
    outside(65, 6, 0x2800, 232, 233),  // 231: j-1 stress kind
    leaf(68),  // 232
    leaf(64),  // 233
    below(58, 4, 3, 235, 236),  // 234: j-1 class
    leaf(54),  // 235
    leaf(56),  // 236
    outside(71, 25, 0x3400, 238, 243),  // 237: word syllables
    outside(75, 16, 0x4080, 239, 242),  // 238: j+2 class
    below(79, 0, 3, 240, 241),  // 239: j-2 class
    leaf(79),  // 240
    leaf(82),  // 241
    leaf(75),  // 242
    outside(69, 5, 0x4080, 244, 259),  // 243: j-1 place
    outside(70, 1, 0x1180, 245, 248),  // 244: j-2 place
    outside(73, 13, 0x4080, 246, 247),  // 245: j+1 place
    leaf(76),  // 246
    leaf(74),  // 247
    outside(68, 16, 0xB180, 249, 254),  // 248: j+2 class
    below(70, 32, 2, 250, 253),  // 249: phrases in sentence
    below(73, 3, 2, 251, 252),  // 250: j-2 voicing
    leaf(73),  // 251
    leaf(75),  // 252
    leaf(69),  // 253
    outside(64, 0, 0x2C00, 255, 258),  // 254: j-2 class
    below(65, 32, 2, 256, 257),  // 255: phrases in sentence
    leaf(64),  // 256
    leaf(67),  // 257
    leaf(61),  // 258
    leaf(67),  // 259
    outside(85, 5, 0x5B80, 261, 262),  // 260: j-1 place
    leaf(90),  // 261
    outside(86, 1, 0x9480, 263, 270),  // 262: j-2 place
    outside(91, 4, 0x4900, 264, 265),  // 263: j-1 class
    leaf(95),  // 264
    outside(93, 29, 0x5000, 266, 267),  // 265: word stresses
    leaf(96),  // 266
    below(91, 4, 7, 268, 269),  // 267: j-1 class
    leaf(88),  // 268
    leaf(92),  // 269
    outside(83, 13, 0x1080, 271, 280),  // 270: j+1 place
    outside(85, 16, 0x9D00, 272, 273),  // 271: j+2 class
    leaf(88),  // 272
    outside(85, 9, 0x1180, 274, 275),  // 273: j place
    leaf(89),  // 274
    below(83, 16, 4, 276, 277),  // 275: j+2 class
    leaf(79),  // 276
    below(84, 0, 2, 278, 279),  // 277: j-2 class
    leaf(86),  // 278
    leaf(83),  // 279
    leaf(76),  // 280
    outside(109, 17, 0xDA80, 282, 351),  // 281: j+2 place
    outside(89, 16, 0x08C0, 283, 322),  // 282: j+2 class
    outside(104, 25, 0x5000, 284, 305),  // 283: word syllables
    outside(127, 29, 0x4CE4, 285, 292),  // 284: word stresses
    outside(140, 1, 0x1400, 286, 291),  // 285: j-2 place
    outside(151, 18, 0x1000, 287, 288),  // 286: j+2 stress kind
    leaf(156),  // 287
    outside(156, 32, 0x2400, 289, 290),  // 288: phrases in sentence
    leaf(161),  // 289
    leaf(156),  // 290
    leaf(140),  // 291
    outside(129, 4, 0x0240, 293, 304),  // 292: j-1 class
    outside(133, 1, 0x9100, 294, 297),  // 293: j-2 place
    below(139, 5, 3, 295, 296),  // 294: j-1 place
    leaf(142),  // 295
    leaf(142),  // 296
    outside(130, 29, 0x40C4, 298, 303),  // 297: word stresses
    below(131, 25, 5, 299, 300),  // 298: word syllables
    leaf(128),  // 299
    below(133, 31, 1, 301, 302),  // 300: phrase in sentence
    leaf(132),  // 301
    leaf(137),  // 302
    leaf(127),  // 303
    leaf(125),  // 304
    outside(93, 6, 0x4400, 306, 307),  // 305: j-1 stress kind
    leaf(100),  // 306
    outside(87, 5, 0x5080, 308, 311),  // 307: j-1 place
    below(94, 0, 7, 309, 310),  // 308: j-2 class
    leaf(99),  // 309
    leaf(95),  // 310
    outside(82, 1, 0xF280, 312, 313),  // 311: j-2 place
    leaf(89),  // 312
    outside(77, 1, 0x6280, 314, 317),  // 313: j-2 place
    below(78, 31, 1, 315, 316),  // 314: phrase in sentence
    leaf(80),  // 315
    leaf(77),  // 316
    outside(70, 29, 0x54C0, 318, 319),  // 317: word stresses
    leaf(71),  // 318
    outside(65, 32, 0x5000, 320, 321),  // 319: phrases in sentence
    leaf(64),  // 320
    leaf(60),  // 321
    outside(72, 5, 0x6380, 323, 336),  // 322: j-1 place
    below(84, 12, 2, 324, 325),  // 323: j+1 class
    leaf(90),  // 324
    outside(86, 29, 0x39E4, 326, 333),  // 325: word stresses
    outside(91, 28, 0x5000, 327, 328),  // 326: stresses before word
    leaf(95),  // 327
    below(92, 29, 5, 329, 330),  // 328: word stresses
    leaf(96),  // 329
    below(89, 24, 2, 331, 332),  // 330: syllable in word
    leaf(89),  // 331
    leaf(87),  // 332
    outside(82, 22, 0x2800, 334, 335),  // 333: syllable length
    leaf(85),  // 334
    leaf(77),  // 335
    below(60, 28, 1, 337, 344),  // 336: stresses before word
    outside(51, 32, 0x5000, 338, 341),  // 337: phrases in sentence
    below(54, 29, 9, 339, 340),  // 338: word stresses
    leaf(58),  // 339
    leaf(53),  // 340
    outside(46, 29, 0x1E20, 342, 343),  // 341: word stresses
    leaf(48),  // 342
    leaf(42),  // 343
    outside(65, 0, 0x28C0, 345, 350),  // 344: j-2 class
    outside(70, 29, 0x6910, 346, 349),  // 345: word stresses
    below(70, 12, 5, 347, 348),  // 346: j+1 class
    leaf(68),  // 347
    leaf(71),  // 348
    leaf(74),  // 349
    leaf(64),  // 350
    outside(127, 29, 0x6E00, 352, 431),  // 351: word stresses
    outside(114, 22, 0x3800, 353, 362),  // 352: syllable length
    outside(129, 29, 0x10F4, 354, 355),  // 353: word stresses
    leaf(134),  // 354
    below(136, 32, 3, 356, 361),  // 355: phrases in sentence
    outside(142, 29, 0x00E4, 357, 360),  // 356: word stresses
    below(145, 32, 2, 358, 359),  // 357: phrases in sentence
    leaf(148),  // 358
    leaf(146),  // 359
    leaf(144),  // 360
    leaf(135),  // 361
    outside(107, 5, 0xAF80, 363, 414),  // 362: j-1 place
    below(116, 9, 7, 364, 377),  // 363: j place
    outside(134, 24, 0xA000, 365, 372),  // 364: syllable in word
    outside(149, 1, 0x0200, 366, 371),  // 365: j-2 place
    outside(161, 0, 0x4880, 367, 368),  // 366: j-2 class
    leaf(164),  // 367
    outside(167, 28, 0x4000, 369, 370),  // 368: stresses before word
    leaf(172),  // 369
    leaf(167),  // 370
    leaf(148),  // 371
    below(133, 7, 2, 373, 376),  // 372: j-1 voicing
    below(137, 29, 8, 374, 375),  // 373: word stresses
    leaf(137),  // 374
    leaf(141),  // 375
    leaf(128),  // 376
    outside(108, 1, 0x0280, 378, 407),  // 377: j-2 place
    outside(112, 25, 0x0A00, 379, 404),  // 378: word syllables
    outside(119, 4, 0x1400, 380, 397),  // 379: j-1 class
    below(128, 5, 3, 381, 384),  // 380: j-1 place
    below(125, 29, 8, 382, 383),  // 381: word stresses
    leaf(125),  // 382
    leaf(123),  // 383
    outside(136, 12, 0x2000, 385, 396),  // 384: j+1 class
    outside(143, 29, 0x0140, 386, 393),  // 385: word stresses
    outside(143, 28, 0x6000, 387, 390),  // 386: stresses before word
    outside(145, 32, 0x3000, 388, 389),  // 387: phrases in sentence
    leaf(147),  // 388
    leaf(145),  // 389
    below(142, 16, 5, 391, 392),  // 390: j+2 class
    leaf(139),  // 391
    leaf(142),  // 392
    below(150, 9, 8, 394, 395),  // 393: j place
    leaf(156),  // 394
    leaf(149),  // 395
    leaf(135),  // 396
    outside(113, 2, 0xC400, 398, 401),  // 397: j-2 stress kind
    outside(114, 29, 0x0160, 399, 400),  // 398: word stresses
    leaf(116),  // 399
    leaf(112),  // 400
    below(108, 29, 16, 402, 403),  // 401: word stresses
    leaf(106),  // 402
    leaf(105),  // 403
    outside(102, 4, 0x4800, 405, 406),  // 404: j-1 class
    leaf(102),  // 405
    leaf(95),  // 406
    below(96, 19, 2, 408, 411),  // 407: j+2 voicing
    below(85, 24, 2, 409, 410),  // 408: syllable in word
    leaf(84),  // 409
    leaf(77),  // 410
    below(97, 5, 3, 412, 413),  // 411: j-1 place
    leaf(100),  // 412
    leaf(95),  // 413
    outside(92, 25, 0x1400, 415, 428),  // 414: word syllables
    outside(92, 28, 0xD000, 416, 423),  // 415: stresses before word
    below(96, 17, 8, 417, 422),  // 416: j+2 place
    outside(96, 32, 0x4800, 418, 419),  // 417: phrases in sentence
    leaf(98),  // 418
    below(94, 1, 3, 420, 421),  // 419: j-2 place
    leaf(95),  // 420
    leaf(92),  // 421
    leaf(100),  // 422
    below(88, 32, 2, 424, 425),  // 423: phrases in sentence
    leaf(89),  // 424
    below(84, 21, 1, 426, 427),  // 425: place in syllable
    leaf(84),  // 426
    leaf(80),  // 427
    outside(80, 16, 0x1D00, 429, 430),  // 428: j+2 class
    leaf(81),  // 429
    leaf(70),  // 430
    outside(140, 4, 0xDF40, 432, 449),  // 431: j-1 class
    outside(157, 17, 0x1000, 433, 446),  // 432: j+2 place
    outside(170, 32, 0x0400, 434, 445),  // 433: phrases in sentence
    below(178, 29, 2, 435, 436),  // 434: word stresses
    leaf(181),  // 435
    below(182, 0, 4, 437, 438),  // 436: j-2 class
    leaf(185),  // 437
    outside(184, 28, 0x9000, 439, 440),  // 438: stresses before word
    leaf(186),  // 439
    outside(182, 32, 0x5200, 441, 442),  // 440: phrases in sentence
    leaf(183),  // 441
    below(180, 25, 3, 443, 444),  // 442: word syllables
    leaf(180),  // 443
    leaf(178),  // 444
    leaf(169),  // 445
    outside(155, 32, 0x6400, 447, 448),  // 446: phrases in sentence
    leaf(156),  // 447
    leaf(152),  // 448
    below(137, 24, 1, 450, 465),  // 449: syllable in word
    outside(121, 4, 0x8940, 451, 456),  // 450: j-1 class
    outside(124, 32, 0x4200, 452, 453),  // 451: phrases in sentence
    leaf(127),  // 452
    below(124, 5, 3, 454, 455),  // 453: j-1 place
    leaf(123),  // 454
    leaf(126),  // 455
    below(109, 16, 7, 457, 462),  // 456: j+2 class
    outside(101, 0, 0x9980, 458, 459),  // 457: j-2 class
    leaf(102),  // 458
    below(94, 4, 7, 460, 461),  // 459: j-1 class
    leaf(92),  // 460
    leaf(91),  // 461
    below(108, 29, 5, 463, 464),  // 462: word stresses
    leaf(109),  // 463
    leaf(107),  // 464
    below(143, 32, 4, 466, 513),  // 465: phrases in sentence
    outside(140, 0, 0x1400, 467, 508),  // 466: j-2 class
    outside(143, 9, 0x0100, 468, 495),  // 467: j place
    outside(149, 4, 0x1B40, 469, 472),  // 468: j-1 class
    outside(157, 25, 0x3800, 470, 471),  // 469: word syllables
    leaf(160),  // 470
    leaf(160),  // 471
    outside(147, 16, 0x1000, 473, 494),  // 472: j+2 class
    outside(148, 1, 0x5680, 474, 479),  // 473: j-2 place
    below(154, 29, 4, 475, 476),  // 474: word stresses
    leaf(159),  // 475
    outside(153, 28, 0xB000, 477, 478),  // 476: stresses before word
    leaf(156),  // 477
    leaf(151),  // 478
    outside(144, 29, 0x6200, 480, 487),  // 479: word stresses
    outside(147, 17, 0x4000, 481, 486),  // 480: j+2 place
    outside(151, 22, 0x2000, 482, 485),  // 481: syllable length
    outside(155, 25, 0x4800, 483, 484),  // 482: word syllables
    leaf(159),  // 483
    leaf(154),  // 484
    leaf(148),  // 485
    leaf(145),  // 486
    outside(138, 16, 0x8D00, 488, 489),  // 487: j+2 class
    leaf(139),  // 488
    below(132, 29, 6, 490, 493),  // 489: word stresses
    outside(130, 4, 0x0900, 491, 492),  // 490: j-1 class
    leaf(130),  // 491
    leaf(127),  // 492
    leaf(129),  // 493
    leaf(142),  // 494
    outside(137, 1, 0x5100, 496, 499),  // 495: j-2 place
    below(140, 16, 5, 497, 498),  // 496: j+2 class
    leaf(144),  // 497
    leaf(140),  // 498
    outside(130, 4, 0x4040, 500, 507),  // 499: j-1 class
    outside(129, 16, 0x9000, 501, 506),  // 500: j+2 class
    outside(129, 5, 0x4280, 502, 503),  // 501: j-1 place
    leaf(132),  // 502
    below(127, 29, 5, 504, 505),  // 503: word stresses
    leaf(128),  // 504
    leaf(124),  // 505
    leaf(126),  // 506
    leaf(126),  // 507
    outside(131, 16, 0x4D00, 509, 510),  // 508: j+2 class
    leaf(133),  // 509
    below(122, 24, 2, 511, 512),  // 510: syllable in word
    leaf(116),  // 511
    leaf(122),  // 512
    below(155, 7, 2, 514, 517),  // 513: j-1 voicing
    outside(155, 17, 0x1000, 515, 516),  // 514: j+2 place
    leaf(156),  // 515
    leaf(154),  // 516
    leaf(164),  // 517
    below(147, 0, 8, 519, 526),  // 518: j-2 class
    outside(181, 1, 0x0200, 520, 525),  // 519: j-2 place
    below(205, 9, 8, 521, 524),  // 520: j place
    outside(217, 29, 0x6400, 522, 523),  // 521: word stresses
    leaf(221),  // 522
    leaf(223),  // 523
    leaf(212),  // 524
    leaf(180),  // 525
    leaf(146),  // 526
};
// clang-format on

constexpr size_t sizesTotal() {
    size_t total = 0;
    for (uint16_t size : kSubtreeSizes) total += size;
    return total;
}
static_assert(sizesTotal() == std::size(kNodes), "the subtree sizes must add up to the nodes");

}  // namespace

const FonDurationTreeType FonDurationTree = {kNodes, kSubtreeSizes};
