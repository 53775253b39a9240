# The loading scene's title picture (UI/TitleBackground, 720 x 1280): the family kitchen's back
# wall at sunset-warm afternoon light, a window with the sun at the upper left, a round wooden sign
# in the middle for the game's name (drawn by the game on top), and a steaming pot on the table
# with vegetables beside it. The band under the table is left calm for the loading bar.
import artkit
from artkit import E, R, P, S, C, shadow, OL, WHITE, n

def body():
    out = ['<defs>',
           '<linearGradient id="tw" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#FFF6E4"/><stop offset="1" stop-color="#FCE8C6"/></linearGradient>',
           '<linearGradient id="ts" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#BFE6F7"/><stop offset="1" stop-color="#FFF0D2"/></linearGradient>',
           '<linearGradient id="tf" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#E0AC72"/><stop offset="1" stop-color="#CF955A"/></linearGradient>',
           '</defs>']
    # wall with a band of tiles
    out.append('<rect x="0" y="0" width="720" height="1280" fill="url(#tw)"/>')
    for row in range(3):
        y = 700 + row * 40
        for col in range(-1, 13):
            x = col * 60 + (30 if row % 2 else 0)
            out.append(f'<rect x="{x + 3}" y="{y + 3}" width="54" height="34" rx="4" fill="#F6DFB8" opacity="0.55"/>')
    # window, upper left, with the sun and a hill
    out.append(R(52, 96, 250, 230, 22, '#E3AE72', sw=3))
    out.append('<rect x="70" y="114" width="214" height="194" rx="14" fill="url(#ts)"/>')
    out.append(C(130, 170, 34, '#FFC83D'))
    out.append(C(122, 162, 14, '#FFF0A8', op=0.8))
    out.append('<path d="M70 270 Q150 220 220 252 T284 240 L284 308 L70 308 Z" fill="#B5E68C" opacity="0.9"/>')
    out.append('<path d="M70 290 Q170 262 284 282 L284 308 L70 308 Z" fill="#8FD05A" opacity="0.9"/>')
    out.append('<rect x="70" y="114" width="214" height="194" rx="14" fill="none" stroke="#5B3A29" stroke-width="3" opacity="0.55"/>')
    out.append('<path d="M177 114 L177 308 M70 211 L284 211" stroke="#C98A4E" stroke-width="8" stroke-linecap="round"/>')
    out.append(R(40, 318, 274, 22, 11, '#E3AE72', '#C98A4E', sw=3))
    # curtain swag over the window
    out.append(P('M44 92 Q110 150 178 100 Q246 150 310 92 L310 76 L44 76 Z', '#E9544C', sw=3,
                 shade_d='M44 92 Q110 150 178 100 L178 90 Q110 132 44 84 Z', shade='#B83A33'))
    # a shelf on the right with jars
    out.append(R(436, 250, 250, 20, 10, '#E3AE72', '#C98A4E', sw=3))
    for i, (col, sh, h) in enumerate([('#FFC83D', '#E69A1C', 70), ('#72C54B', '#4C9A2F', 56), ('#FF8FB1', '#E35C87', 64)]):
        x = 456 + i * 76
        out.append(R(x, 250 - h, 56, h, 12, col, sh, sw=3, hl=True))
        out.append(R(x - 4, 250 - h - 14, 64, 18, 6, '#E3AE72', '#C98A4E', sw=3))
    # hanging ladle and spoon
    out.append(S('M500 40 L500 120', OL, 3, op=0.55))
    out.append(E(500, 138, 18, 14, '#BDB5AA', '#948B80', sw=3))
    out.append(S('M600 40 L600 136', OL, 3, op=0.55))
    out.append(E(600, 150, 12, 16, '#E3AE72', '#C98A4E', sw=3))
    # the round sign for the title
    out.append(shadow(360, 600, 230, 20))
    out.append(S('M250 360 L300 420 M470 360 L420 420', OL, 4))
    out.append(C(250, 356, 9, '#FFC83D', stroke=OL, sw=3))
    out.append(C(470, 356, 9, '#FFC83D', stroke=OL, sw=3))
    out.append(R(140, 412, 440, 180, 36, '#E3AE72', '#C98A4E', sw=4))
    out.append(R(164, 432, 392, 140, 22, '#FFF8EC', sw=3))
    out.append('<rect x="164" y="548" width="392" height="24" rx="12" fill="#F2E1C3"/>')
    out.append(S('M186 450 L300 450', WHITE, 8, op=0.8))
    # table
    out.append('<rect x="0" y="930" width="720" height="350" fill="url(#tf)"/>')
    out.append(R(-10, 900, 740, 50, 16, '#E3AE72', '#C98A4E', sw=4))
    out.append(S('M20 912 L260 912', '#F2CC98', 8, op=0.9))
    # steaming pot in the middle of the table
    out.append(shadow(360, 904, 150, 18))
    for dx in (-50, 0, 50):
        out.append(S(f'M{360 + dx} 720 q-18 -26 0 -52 q18 -26 0 -52', WHITE, 10, op=0.7))
    out.append(E(232, 800, 24, 16, '#E9544C', '#B83A33', sw=4, hl=False))
    out.append(E(488, 800, 24, 16, '#E9544C', '#B83A33', sw=4, hl=False))
    out.append(P('M240 770 L480 770 L466 870 Q460 900 430 900 L290 900 Q260 900 254 870 Z', '#E9544C', 4,
                 'M400 770 L480 770 L466 870 Q460 900 430 900 L380 900 Z', '#B83A33'))
    out.append(S('M272 800 L272 860', WHITE, 8, op=0.7))
    out.append(E(360, 770, 128, 22, '#B83A33', sw=4, hl=False))
    out.append(E(360, 752, 116, 20, '#E9544C', '#B83A33', sw=4))
    out.append(E(360, 736, 22, 12, '#FFC83D', '#E69A1C', sw=4, hl=False))
    # vegetables on the left, a plate on the right
    out.append(shadow(120, 906, 80, 10))
    out.append(E(96, 872, 40, 34, '#EA4A3C', '#B93128', sw=4))
    out.append(P('M88 842 Q96 826 110 832 Q102 844 96 846 Z', '#5FAE3A', 3))
    out.append(E(156, 880, 30, 26, '#8FD05A', '#5FAE3A', sw=4))
    out.append(P('M164 852 Q180 838 192 846 Q180 858 168 858 Z', '#3F8427', 3))
    out.append(shadow(604, 906, 86, 10))
    out.append(E(604, 886, 84, 20, '#FFFDF8', '#E6DCCB', sw=4, hl=False))
    out.append(E(604, 882, 62, 12, '#7FB3D9', sw=0, hl=False, op=0.5))
    out.append(E(586, 872, 20, 14, '#FFC83D', '#E69A1C', sw=3))
    out.append(E(622, 870, 18, 13, '#EE8C7C', '#C9614F', sw=3))
    # the calm band for the bar: the table's front, with a soft paper strip
    out.append('<rect x="0" y="1236" width="720" height="44" fill="#C98A4E" opacity="0.6"/>')
    return '\n'.join(out)

if __name__ == '__main__':
    artkit.parse_out('Draws the loading scene\'s title picture.')
    artkit.write_svg('UI/TitleBackground', 720, 1280, body())
