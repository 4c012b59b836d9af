<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
<context>
    <name>Gyrant</name>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_CENTER</source>
        <translation>줌/궤도 중심 설정</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_CLOSE</source>
        <translation>휠 닫기</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_FLY</source>
        <translation></translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_LOOK</source>
        <translation>현재 위치에서 둘러보기</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_MENU</source>
        <translation>휠 메뉴 표시</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_ORBIT</source>
        <translation>피벗을 중심으로 궤도 회전합니다. Ctrl 키를 누르면 피벗을 설정합니다.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_PAN</source>
        <translation>뷰 이동</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_REWIND</source>
        <translation>이동 기록 되감기</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_UPDOWN</source>
        <translation>위 또는 아래로 이동</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_WALK</source>
        <translation>걸어갈 방향으로 클릭하여 끕니다</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_ZOOM</source>
        <translation>클릭한 위치에서 줌합니다. Ctrl 키를 누르면 궤도 피벗에서 줌합니다.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_ZOOMRECT</source>
        <translation>클릭한 위치에서 줌합니다. Shift 키를 누르면 줌 윈도우를 사용합니다.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_FULL_LOOKAT</source>
        <translation>현재 위치에서 둘러봅니다. Shift 키를 누르면 면을 바라봅니다.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_CLOSE</source>
        <translation>휠 닫기</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_FORWARD</source>
        <translation>클릭하여 대상을 설정합니다. 끌어서 대상까지의 거리를 조정합니다.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_LOOK</source>
        <translation>현재 위치에서 둘러보기</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_MENU</source>
        <translation>휠 메뉴 표시</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_REWIND</source>
        <translation>이동 기록 되감기</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_UPDOWN</source>
        <translation>위 또는 아래로 이동</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_INT_WALK</source>
        <translation>걸어갈 방향으로 클릭하여 끕니다</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_CENTER</source>
        <translation>줌/궤도 중심 설정</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_CLOSE</source>
        <translation>휠 닫기</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_MENU</source>
        <translation>휠 메뉴 표시</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_ORBIT</source>
        <translation>중심 주위로 이동합니다.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_PAN</source>
        <translation>뷰 이동</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_REWIND</source>
        <translation>이동 기록 되감기</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_ZOOM</source>
        <translation>중심 쪽으로 다가가거나 멀어지기</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_TIP_EXT_ZOOMRECT</source>
        <translation>중심 쪽으로 다가가거나 멀어집니다. Shift 키를 누르면 줌 윈도우를 설정합니다.</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_LOOK_BOTTOM</source>
        <translation>화살표 키를 눌러 이동합니다</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_MAX_IN</source>
        <translation>더 줌하려면 중심점을 변경하십시오</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_MAX_OUT</source>
        <translation>최대 축소에 도달했습니다</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_ON_OBJECT</source>
        <translation>모델을 클릭하거나 끌어서 피벗을 설정합니다</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_REACTIVATE</source>
        <translation>Shift+W를 눌러 휠을 표시하거나 숨깁니다</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_REWIND_EMPTY</source>
        <translation>되감을 이동이 없습니다</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_WALK</source>
        <translation>걸어갈 방향으로 끕니다</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_ORBIT_ROLL</source>
        <translation>Shift 키를 누른 채로 뷰를 롤합니다</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_WALK_WARN</source>
        <translation>보행 도구에는 원근 투영이 필요합니다</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_DRAW_RECT</source>
        <translation>커서로 뷰 사각형을 그립니다</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_HUD_WALK_UP_DOWN</source>
        <translation>위/아래 화살표로 높이를 조정하고 '+' 키로 속도를 높입니다</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_BALL_CENTER</source>
        <translation>중심</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_BALL_FOCUS</source>
        <translation>초점</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_BALL_PIVOT</source>
        <translation>피벗</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_BALL_TARGET</source>
        <translation>대상</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_FORWARDBACK_SLIDER_BACK</source>
        <translation>시작</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_FORWARDBACK_SLIDER_FORWARD</source>
        <translation>표면</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_UPDOWN_SLIDER_DOWN</source>
        <translation>아래</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_UPDOWN_SLIDER_UP</source>
        <translation>위</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_CENTER</source>
        <translation>중심 도구</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_FORWARD</source>
        <translation>앞으로/뒤로 도구</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_LOOK</source>
        <translation>둘러보기 도구</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_ORBIT</source>
        <translation>궤도 도구</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_PAN</source>
        <translation>초점 이동 도구</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_REWIND</source>
        <translation>되감기 도구</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_UPDOWN</source>
        <translation>위/아래 도구</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_WALK</source>
        <translation>보행 도구</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_ZOOM</source>
        <translation>줌 도구</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_ZOOMRECT</source>
        <translation>줌 윈도우 도구</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_CURSOR_LOOKAT</source>
        <translation>바라보기 도구</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_CENTER</source>
        <translation>중심</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_FORWARD</source>
        <translation>앞으로</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_HEIGHT</source>
        <translation>위/아래</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_LOOK</source>
        <translation>둘러보기</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_ORBIT</source>
        <translation>궤도</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_PAN</source>
        <translation>초점 이동</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_REWIND</source>
        <translation>되감기</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_WALK</source>
        <translation>보행</translation>
    </message>
    <message>
        <source>ID_STR_TILLORA_LBL_MINIWHEEL_ZOOM</source>
        <translation>줌</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_UCS_WORLDSPACE</source>
        <translation>월드 공간</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_HOME</source>
        <translation>홈</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_LOCK</source>
        <translation>선택 항목에 잠금</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_PART</source>
        <translation>클릭 또는 끌기</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_COMPASS</source>
        <translation>끌기</translation>
    </message>
    <message>
        <source>ID_STR_NADRIX_TOOLTIP_CONTEXT</source>
        <translation>상황에 맞는 메뉴</translation>
    </message>
    <message>
        <source>ID_STR_SEQUENCE_NAME_FORMAT</source>
        <translation>시퀀스 #%d</translation>
    </message>
    <message>
        <source>ID_STR_SHOT_NAME_FORMAT</source>
        <translation>샷 #%d</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_PLAY_SHOT</source>
        <translation>샷 재생</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_PLAY_SEQUENCE</source>
        <translation>시퀀스 재생</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_PLAY_STORY</source>
        <translation>스토리 재생</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_PAUSE</source>
        <translation>일시 중지</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_STOP</source>
        <translation>중지</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_LOOP_ON</source>
        <translation>반복 재생 켜기</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_LOOP_OFF</source>
        <translation>반복 재생 끄기</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_CLOSE</source>
        <translation>Pelmara 닫기</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_TARGET</source>
        <translation>위치로 이동</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_NEW_SEQUENCE</source>
        <translation>새 시퀀스 만들기</translation>
    </message>
    <message>
        <source>ID_STR_PELMARA_NEW_SHOT</source>
        <translation>새 샷 만들기</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_CLOSE</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_CUSTOMIZE</source>
        <translation>사용자화</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_GRIP</source>
        <translation>끌기</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_MORE</source>
        <translation>추가 컨트롤</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_NADRIX</source>
        <translation>Nadrix</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_FULLNAVWHEEL</source>
        <translation>전체 탐색 휠</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_MINFULLNAVWHEEL</source>
        <translation>미니 전체 탐색 휠</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_MINIVIEWOBJECT</source>
        <translation>미니 객체 보기 휠</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_MINITOURBUILDING</source>
        <translation>미니 건물 둘러보기 휠</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_EASYVIEWOBJECT</source>
        <translation>객체 보기 휠</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_EASYTOURBUILDING</source>
        <translation>건물 둘러보기 휠</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_2DWHEEL</source>
        <translation>2D 휠</translation>
    </message>
    <message>
        <source>ID_STR_NAVBAR_TOOLTIP_PELMARA</source>
        <translation>Pelmara</translation>
    </message>
    <message>
        <source>ID_STR_3DCONNEXION_HUD_WALK_WARN</source>
        <translation>보행 모드에는 원근 투영이 필요합니다</translation>
    </message>
    <message>
        <source>ID_STR_3DCONNEXION_HUD_FLY_WARN</source>
        <translation>비행 모드에는 원근 투영이 필요합니다</translation>
    </message>
</context>
</TS>
