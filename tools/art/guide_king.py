# The king who walks a new player through the first dish: UI/GuideKing, 168 x 200, standing on the
# tutorial's text box. A round, kindly gourmet king: crown, big white beard, red robe with a fur
# collar, a ladle for a sceptre.
from artkit import *

GOLD, GOLD_S, GOLD_H = '#FFC83D', '#E69A1C', '#FFF0A8'
RED, RED_S = '#E9544C', '#C23A35'
FUR, FUR_S = WHITE, '#EDE3D3'
GEM_BLUE, GEM_GREEN = '#5BB8F0', '#6CCB7A'
STEEL, STEEL_S = '#E2DCD3', '#BDB5AA'
WOOD, WOOD_S = '#E3AE72', '#C98A4E'

def king():
    out = [shadow(84, 192, 56, 7)]
    # The robe: a bell of red with a shade on the right and a fur hem.
    out.append(P('M30 190 Q28 130 52 112 L116 112 Q140 130 138 190 Z', RED,
                 shade_d='M112 114 Q136 132 136 188 L116 188 Q122 140 104 116 Z', shade=RED_S))
    out.append(P('M26 190 Q84 176 142 190 Q142 198 84 198 Q26 198 26 190 Z', FUR, sw=3.5))
    out.append(S('M84 122 L84 178', OL, 3))
    for y in (134, 150, 166):
        out.append(C(84, y, 3.6, GOLD, stroke=OL, sw=2.5))
    # The ladle, held up in the right hand.
    out.append(R(126, 70, 8, 84, 4, WOOD, WOOD_S, sw=3.5, rot=(14, 130, 112)))
    out.append(E(121, 64, 17, 12, STEEL, STEEL_S, sw=3.5, rot=14))
    out.append(E(121, 62, 11, 6, STEEL_S, hl=False, sw=0, rot=14))
    out.append(E(132, 122, 11, 11, SKIN, SKIN_S, sw=3.5, hl=False))
    # The left hand waves hello.
    out.append(P('M46 120 Q30 110 26 92', RED, sw=0))
    out.append(S('M50 122 Q32 112 28 94', OL, 13))
    out.append(S('M50 122 Q32 112 28 94', RED, 6.5))
    out.append(E(27, 86, 11, 11, SKIN, SKIN_S, sw=3.5, hl=False))
    # Fur collar.
    out.append(P('M44 114 Q84 96 124 114 Q128 124 116 128 Q84 116 52 128 Q40 124 44 114 Z', FUR,
                 shade_d='M100 112 Q118 116 120 124 Q112 124 104 120 Z', shade=FUR_S, sw=3.5))
    for x in (60, 76, 92, 108):
        out.append(C(x, 118, 1.8, OL, op=.55))
    # Head.
    out.append(E(84, 70, 34, 32, SKIN, SKIN_S, sw=4))
    # Beard and moustache.
    out.append(P('M52 74 Q50 112 84 116 Q118 112 116 74 Q108 92 84 92 Q60 92 52 74 Z', FUR,
                 shade_d='M104 86 Q114 96 108 106 Q100 112 92 112 Q108 100 104 86 Z', shade=FUR_S, sw=3.5))
    out.append(P('M84 80 Q74 74 64 80 Q70 88 84 84 Q98 88 104 80 Q94 74 84 80 Z', FUR, sw=3))
    out.append(S('M78 96 Q84 101 90 96', OL, 3))
    # Face.
    out.append(G(eyes_happy(13, 6.5), 84, 66))
    out.append(G(blush(22, 7, 4.5), 84, 76))
    out.append(E(84, 74, 6, 5, '#FFC9A8', hl=False, sw=2.5))
    out.append(S('M66 56 Q71 52 76 55', OL, 3))
    out.append(S('M92 55 Q97 52 102 56', OL, 3))
    # Crown.
    out.append(P('M56 46 L52 16 L68 30 L84 10 L100 30 L116 16 L112 46 Q84 40 56 46 Z', GOLD,
                 shade_d='M100 30 L116 16 L112 46 Q106 44 100 43 Z', shade=GOLD_S, sw=4))
    out.append(R(54, 40, 60, 11, 5, GOLD, GOLD_S, sw=3.5))
    out.append(C(84, 45.5, 4, RED, stroke=OL, sw=2.5))
    out.append(C(67, 46, 3, GEM_BLUE, stroke=OL, sw=2))
    out.append(C(101, 46, 3, GEM_GREEN, stroke=OL, sw=2))
    for x, y in ((52, 16), (84, 10), (116, 16)):
        out.append(C(x, y, 4, GOLD_H, stroke=OL, sw=2.5))
    out.append(S('M62 36 L60 22', GOLD_H, 3, op=.8))
    return '\n'.join(out)

if __name__ == '__main__':
    parse_out('Draws UI/GuideKing, the tutorial\'s king.')
    write_svg('UI/GuideKing', 168, 200, king())
