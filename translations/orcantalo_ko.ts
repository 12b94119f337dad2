<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="en">
<context>
    <name>Dialogs</name>
    <message>
        <source>Audio Files</source>
        <translation>오디오 파일</translation>
    </message>
    <message>
        <source>Open Audio File</source>
        <translation>오디오 파일 열기</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>모든 파일 (*)</translation>
    </message>
    <message>
        <source>Converting %1...</source>
        <translation>%1 변환 중...</translation>
    </message>
    <message>
        <source>About Orvantis Cantalo</source>
        <translation>Orvantis Cantalo 정보</translation>
    </message>
    <message>
        <source>MIDI Files (*.mid)</source>
        <translation>MIDI 파일 (*.mid)</translation>
    </message>
    <message>
        <source>Select Sound Mixer</source>
        <translation>사운드 믹서 선택</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Preference</source>
        <translation>환경 설정</translation>
    </message>
    <message>
        <source> MIDI Settings </source>
        <translation> MIDI 설정 </translation>
    </message>
    <message>
        <source>MIDI &amp;Device</source>
        <translation>장치(&amp;D)</translation>
    </message>
    <message>
        <source>MIDI Channel %1</source>
        <translation>MIDI 채널 %1</translation>
    </message>
    <message>
        <source>MIDI Cha&amp;nnel</source>
        <translation>채널(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Expression</source>
        <translation>익스프레션(&amp;E)</translation>
    </message>
    <message>
        <source>Channel &amp;Volume</source>
        <translation>채널 볼륨(&amp;V)</translation>
    </message>
    <message>
        <source>Volume Change</source>
        <translation>볼륨 변화</translation>
    </message>
    <message>
        <source> Select Language for UI and Menu </source>
        <translation> UI 및 메뉴 언어 선택 </translation>
    </message>
    <message>
        <source>  English</source>
        <translation>  English</translation>
    </message>
    <message>
        <source>  Korean</source>
        <translation>  한국어</translation>
    </message>
    <message>
        <source>Select &amp;Language</source>
        <translation>언어 선택(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>확인(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>취소(&amp;C)</translation>
    </message>
    <message>
        <source>Preset Management</source>
        <translation>프리셋 관리</translation>
    </message>
    <message>
        <source>Select/Enter Preset Name</source>
        <translation>프리셋 이름 선택/입력</translation>
    </message>
    <message>
        <source>Save preset &amp;automatically if its settings are modified</source>
        <translation>설정이 바뀌면 프리셋을 자동으로 저장(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>저장(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>삭제(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>이름변경(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>닫기(&amp;C)</translation>
    </message>
    <message>
        <source>Preset Rename</source>
        <translation>프리셋 이름 변경</translation>
    </message>
    <message>
        <source>From</source>
        <translation>기존</translation>
    </message>
    <message>
        <source>To</source>
        <translation>변경</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Tip of the Day</source>
        <translation>오늘의 팁</translation>
    </message>
    <message>
        <source>Show Tips on StartUp</source>
        <translation>시작할 때 팁 보기</translation>
    </message>
    <message>
        <source>Next Tip</source>
        <translation>다음 팁</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>Did you know...</source>
        <translation>알고 계셨나요?</translation>
    </message>
    <message>
        <source>MIDI Files as a score (*.mid)</source>
        <translation>악보용 MIDI 파일 (*.mid)</translation>
    </message>
</context>
<context>
    <name>Menus</name>
    <message>
        <source>P&amp;itch Method</source>
        <translation>피치 방식(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Open Audio File...</source>
        <translation>오디오 파일 열기(&amp;O)...</translation>
    </message>
    <message>
        <source>&amp;Voice and Most Instruments</source>
        <translation>목소리와 대부분의 악기(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Attacks (Plucked, Struck, Short Notes)</source>
        <translation>어택 (뜯는 소리, 치는 소리, 짧은 음)(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Stiff Strings (Piano, Guitar)</source>
        <translation>단단한 현 (피아노, 기타)(&amp;S)</translation>
    </message>
    <message>
        <source>Play Audio Files in Real &amp;Time</source>
        <translation>오디오 파일을 실시간으로 재생(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>파일(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Export MIDI file...</source>
        <translation>MIDI 파일 내보내기(&amp;E)...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>끝내기(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;Control</source>
        <translation>제어(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;MIDI Out</source>
        <translation>MIDI 출력(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;On</source>
        <translation>켜기(&amp;O)</translation>
    </message>
    <message>
        <source>O&amp;ff</source>
        <translation>끄기(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>보기(&amp;V)</translation>
    </message>
    <message>
        <source>Volume &amp;Envelope</source>
        <translation>볼륨 엔벌로프(&amp;E)</translation>
    </message>
    <message>
        <source>Sound &amp;Waveform</source>
        <translation>파형(&amp;W)</translation>
    </message>
    <message>
        <source>Frequency &amp;Spectrum</source>
        <translation>주파수 스펙트럼(&amp;S)</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>확대(&amp;I)</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>축소(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Auto Scale</source>
        <translation>자동 배율(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>옵션(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Note Syllables Style</source>
        <translation>음이름 표기 방식(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Note Key (C D E F G A B)</source>
        <translation>음이름(&amp;N) (C D E F G A B)</translation>
    </message>
    <message>
        <source>&amp;Deutsch Key (C D E F G A H)</source>
        <translation>독일식 음이름(&amp;D) (C D E F G A H)</translation>
    </message>
    <message>
        <source>&amp;Solfeggio (Do Re Mi Fa Sol La Si)</source>
        <translation>솔페지오(&amp;S) (Do Re Mi Fa Sol La Si)</translation>
    </message>
    <message>
        <source>Sol&amp;fege (Do Re Mi Fa So La Ti)</source>
        <translation>솔페주(&amp;F) (Do Re Mi Fa So La Ti)</translation>
    </message>
    <message>
        <source>&amp;Japanese (Do Re Mi Fa Sol La Si)</source>
        <translation>일본어(&amp;J) (Do Re Mi Fa Sol La Si)</translation>
    </message>
    <message>
        <source>Ja&amp;panese (Ha Ni Ho He To I Ro)</source>
        <translation>일본어(&amp;P) (Ha Ni Ho He To I Ro)</translation>
    </message>
    <message>
        <source>&amp;Korean (Do Re Mi Fa Sol La Si)</source>
        <translation>한국어(&amp;K) (도 레 미 파 솔 라 시)</translation>
    </message>
    <message>
        <source>Ko&amp;rean (Da La Ma Ba Sa Ga Na)</source>
        <translation>한국어(&amp;R) (다 라 마 바 사 가 나)</translation>
    </message>
    <message>
        <source>&amp;Half Note</source>
        <translation>반음 표시(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Auto Change</source>
        <translation>자동 변경(&amp;A)</translation>
    </message>
    <message>
        <source>Flat (&amp;b) always</source>
        <translation>항상 플랫(&amp;b)</translation>
    </message>
    <message>
        <source>Sharp (&amp;#) always</source>
        <translation>항상 샤프(&amp;#)</translation>
    </message>
    <message>
        <source>&amp;Pitch Bend Effect</source>
        <translation>피치 벤드 효과(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Volume Change Effect</source>
        <translation>볼륨 변화 효과(&amp;V)</translation>
    </message>
    <message>
        <source>B&amp;rightness Effect</source>
        <translation>밝기 효과(&amp;R)</translation>
    </message>
    <message>
        <source>Preset &amp;Management...</source>
        <translation>프리셋 관리(&amp;M)...</translation>
    </message>
    <message>
        <source>Pre&amp;ference...</source>
        <translation>환경 설정(&amp;F)...</translation>
    </message>
    <message>
        <source>&amp;Input</source>
        <translation>입력(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Microphone</source>
        <translation>마이크(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Line-In</source>
        <translation>라인 입력(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Volume Control...</source>
        <translation>볼륨 조절(&amp;V)...</translation>
    </message>
    <message>
        <source>&amp;Record Control...</source>
        <translation>녹음 조절(&amp;R)...</translation>
    </message>
    <message>
        <source>Microphone &amp;Boost</source>
        <translation>마이크 부스트(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Noise Reduction</source>
        <translation>노이즈 감소(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Capture Noise Print</source>
        <translation>노이즈 프린트 캡처(&amp;C)</translation>
    </message>
    <message>
        <source>Noise-&amp;Robust Mode</source>
        <translation>노이즈 내성 모드(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>도움말(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Help...</source>
        <translation>도움말(&amp;H)...</translation>
    </message>
    <message>
        <source>&amp;Tip of the Day...</source>
        <translation>오늘의 팁(&amp;T)...</translation>
    </message>
    <message>
        <source>Online &amp;Information...</source>
        <translation>온라인 정보(&amp;I)...</translation>
    </message>
    <message>
        <source>Online &amp;FAQ...</source>
        <translation>온라인 FAQ(&amp;F)...</translation>
    </message>
    <message>
        <source>Online &amp;User&apos;s Forum...</source>
        <translation>온라인 사용자 포럼(&amp;U)...</translation>
    </message>
    <message>
        <source>Online &amp;Check Update...</source>
        <translation>온라인 업데이트 확인(&amp;C)...</translation>
    </message>
    <message>
        <source>&amp;About Orvantis Cantalo...</source>
        <translation>Orvantis Cantalo 정보(&amp;A)...</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>The converter was turned off to read the audio file %1.</source>
        <translation>오디오 파일 %1을(를) 읽기 위해 변환기를 껐습니다.</translation>
    </message>
    <message>
        <source>Orvantis Cantalo</source>
        <translation>Orvantis Cantalo</translation>
    </message>
    <message>
        <source>Rotate display mode of input sound (W)</source>
        <translation>입력 소리 표시 모드 전환 (W)</translation>
    </message>
    <message>
        <source>Select volume envelope display mode</source>
        <translation>볼륨 엔벌로프 표시 모드 선택</translation>
    </message>
    <message>
        <source>Select sound waveform display mode</source>
        <translation>파형 표시 모드 선택</translation>
    </message>
    <message>
        <source>Select frequency spectrum display mode</source>
        <translation>주파수 스펙트럼 표시 모드 선택</translation>
    </message>
    <message>
        <source>Set zoom scale x1 (Alt+0)</source>
        <translation>확대 배율 1배로 설정 (Alt+0)</translation>
    </message>
    <message>
        <source>Set zoom scale x2 (Alt+1)</source>
        <translation>확대 배율 2배로 설정 (Alt+1)</translation>
    </message>
    <message>
        <source>Set zoom scale x4 (Alt+2)</source>
        <translation>확대 배율 4배로 설정 (Alt+2)</translation>
    </message>
    <message>
        <source>Set zoom scale x8 (Alt+3)</source>
        <translation>확대 배율 8배로 설정 (Alt+3)</translation>
    </message>
    <message>
        <source>Set zoom scale x16 (Alt+4)</source>
        <translation>확대 배율 16배로 설정 (Alt+4)</translation>
    </message>
    <message>
        <source>Set zoom scale x32 (Alt+5)</source>
        <translation>확대 배율 32배로 설정 (Alt+5)</translation>
    </message>
    <message>
        <source>Set zoom scale x64 (Alt+6)</source>
        <translation>확대 배율 64배로 설정 (Alt+6)</translation>
    </message>
    <message>
        <source>Set auto zoom scale (Z)</source>
        <translation>확대 배율 자동 설정 (Z)</translation>
    </message>
    <message>
        <source>Zoom control knob</source>
        <translation>확대 배율 조절 노브</translation>
    </message>
    <message>
        <source>Select input as microphone (Ctrl+M)</source>
        <translation>입력을 마이크로 선택 (Ctrl+M)</translation>
    </message>
    <message>
        <source>Select input as line-in (Ctrl+L)</source>
        <translation>입력을 라인 입력으로 선택 (Ctrl+L)</translation>
    </message>
    <message>
        <source>Toggle microphone boost (Ctrl+B)</source>
        <translation>마이크 부스트 켜기/끄기 (Ctrl+B)</translation>
    </message>
    <message>
        <source>Toggle noise reduction (N)</source>
        <translation>노이즈 감소 켜기/끄기 (N)</translation>
    </message>
    <message>
        <source>Capture noise print from current input sound (Ctrl+N)</source>
        <translation>현재 입력 소리에서 노이즈 프린트 캡처 (Ctrl+N)</translation>
    </message>
    <message>
        <source>Input volume control lever (Ctrl+Up/Down)</source>
        <translation>입력 볼륨 조절 레버 (Ctrl+Up/Down)</translation>
    </message>
    <message>
        <source>Toggle real-time MIDI out (M)</source>
        <translation>실시간 MIDI 출력 켜기/끄기 (M)</translation>
    </message>
    <message>
        <source>Turn Cantalo on (O)</source>
        <translation>Cantalo 켜기 (O)</translation>
    </message>
    <message>
        <source>Turn Cantalo off (F)</source>
        <translation>Cantalo 끄기 (F)</translation>
    </message>
    <message>
        <source>Cantalo on/off switch</source>
        <translation>Cantalo 켜기/끄기 스위치</translation>
    </message>
    <message>
        <source>Toggle pitch-bend effect of MIDI out (P)</source>
        <translation>MIDI 출력의 피치 벤드 효과 켜기/끄기 (P)</translation>
    </message>
    <message>
        <source>Toggle volume change effect of MIDI out (V)</source>
        <translation>MIDI 출력의 볼륨 변화 효과 켜기/끄기 (V)</translation>
    </message>
    <message>
        <source>Toggle brightness effect of MIDI out (R)</source>
        <translation>MIDI 출력의 밝기 효과 켜기/끄기 (R)</translation>
    </message>
    <message>
        <source>Onset detection sensitivity control knob</source>
        <translation>음 시작 감지 감도 조절 노브</translation>
    </message>
    <message>
        <source>Manual onset generator</source>
        <translation>수동 음 시작 발생기</translation>
    </message>
    <message>
        <source>Open preset management dialog</source>
        <translation>프리셋 관리 대화 상자 열기</translation>
    </message>
    <message>
        <source>Use mouse-wheel to change octave in MIDI out (double-click to reset)</source>
        <translation>마우스 휠로 MIDI 출력의 옥타브 변경 (두 번 클릭하면 초기화)</translation>
    </message>
    <message>
        <source>Transpose one octave up</source>
        <translation>한 옥타브 위로 옮기기</translation>
    </message>
    <message>
        <source>Transpose one octave down</source>
        <translation>한 옥타브 아래로 옮기기</translation>
    </message>
    <message>
        <source>Maximum volume control lever to set highest input level equivalent to the loudest MIDI level</source>
        <translation>가장 큰 MIDI 레벨에 해당하는 최고 입력 레벨을 정하는 최대 볼륨 조절 레버</translation>
    </message>
    <message>
        <source>Onset volume control lever to detect onset</source>
        <translation>음 시작을 감지하는 음 시작 볼륨 조절 레버</translation>
    </message>
    <message>
        <source>Minimum volume control lever to turn MIDI out off</source>
        <translation>MIDI 출력을 끄는 최소 볼륨 조절 레버</translation>
    </message>
    <message>
        <source>Lowest effective note control lever</source>
        <translation>유효 최저음 조절 레버</translation>
    </message>
    <message>
        <source>Highest effective note control lever</source>
        <translation>유효 최고음 조절 레버</translation>
    </message>
    <message>
        <source>Toggle noise-robust mode for noisy rooms</source>
        <translation>시끄러운 환경을 위한 노이즈 내성 모드 켜기/끄기</translation>
    </message>
    <message>
        <source>Silent input sound should show a uniform cepstrum across the frequency range. A skewed pattern or a curve with some notable peaks means a noise was induced to the input. NOISE REDUCTION enables Orvantis Cantalo to remove unwanted noise.</source>
        <translation>소리가 없을 때의 입력은 주파수 범위 전체에 걸쳐 고른 켑스트럼을 보여야 합니다. 한쪽으로 치우친 모양이나 눈에 띄는 봉우리가 있는 곡선은 입력에 노이즈가 섞였다는 뜻입니다. NOISE REDUCTION 기능을 켜면 Orvantis Cantalo가 원치 않는 노이즈를 제거합니다.</translation>
    </message>
    <message>
        <source>Noise from a microphone, mixer, soundcard, or power may cause error in pitch detection. You can enhance the hit ratio in pitch detection by enabling NOISE REDUCTION even when you use low-cost microphone and/or soundcard.</source>
        <translation>마이크, 믹서, 사운드 카드, 전원에서 생기는 노이즈는 음높이 감지에 오류를 일으킬 수 있습니다. 저가형 마이크나 사운드 카드를 쓰더라도 NOISE REDUCTION 기능을 켜면 음높이 감지의 정확도를 높일 수 있습니다.</translation>
    </message>
    <message>
        <source>Captured noise print is used for noise removal. If you want to CAPTURE NOISE PRINT, click the button or press Ctrl+N in silence. You must re-capture noise print for another input device as every device has a different shape in its noise pattern.</source>
        <translation>캡처한 노이즈 프린트는 노이즈 제거에 쓰입니다. 조용한 상태에서 CAPTURE NOISE PRINT 버튼을 클릭하거나 Ctrl+N을 누르면 노이즈 프린트가 캡처됩니다. 장치마다 노이즈 패턴이 다르므로 입력 장치를 바꾸면 다시 캡처해야 합니다.</translation>
    </message>
    <message>
        <source>Without captured noise print, the LED is off, and hence, the noise cannot be removed. Clicking the button or pressing the shortcut key &apos;Ctrl+N&apos; initiates capturing of the noise print: the LED burns red while it captures and yellow once the print is captured. Please check if the LED is yellow when you are using NOISE REDUCTION.</source>
        <translation>캡처한 노이즈 프린트가 없으면 LED가 꺼져 있고 노이즈를 제거할 수 없습니다. 버튼을 클릭하거나 단축키 &apos;Ctrl+N&apos;을 누르면 노이즈 프린트를 캡처합니다. 캡처하는 동안 LED가 빨간색으로, 캡처가 끝나면 노란색으로 켜집니다. NOISE REDUCTION을 사용할 때는 LED가 노란색인지 확인하십시오.</translation>
    </message>
    <message>
        <source>You can toggle the NOISE REDUCTION function by pressing the button or a shortcut key &apos;N&apos;. The yellow LED indicates Noise Reduction is on, whereas the white button indicates off.</source>
        <translation>버튼이나 단축키 &apos;N&apos;을 눌러 NOISE REDUCTION 기능을 켜고 끌 수 있습니다. LED가 노란색이면 노이즈 감소가 켜진 상태이고, 버튼이 흰색이면 꺼진 상태입니다.</translation>
    </message>
    <message>
        <source>You can select an input device as MIC by pressing &apos;Ctrl+M&apos;. The MIC LED is red when it is selected. If not selected, you can select it on Record Control dialog activated by pressing &apos;Ctrl+R&apos;.</source>
        <translation>&apos;Ctrl+M&apos;을 눌러 입력 장치를 MIC(마이크)로 선택할 수 있습니다. 선택되면 MIC LED가 빨간색으로 켜집니다. 선택되지 않으면 &apos;Ctrl+R&apos;을 눌러 여는 &apos;녹음 조절&apos; 대화 상자에서 선택할 수 있습니다.</translation>
    </message>
    <message>
        <source>You can select an input device as LINE IN by pressing &apos;Ctrl+L&apos;. The LINE IN LED is red when it is selected. If not selected, you can select it on Record Control dialog activated by pressing &apos;Ctrl+R&apos;.</source>
        <translation>&apos;Ctrl+L&apos;을 눌러 입력 장치를 LINE IN(라인 입력)으로 선택할 수 있습니다. 선택되면 LINE IN LED가 빨간색으로 켜집니다. 선택되지 않으면 &apos;Ctrl+R&apos;을 눌러 여는 &apos;녹음 조절&apos; 대화 상자에서 선택할 수 있습니다.</translation>
    </message>
    <message>
        <source>You can select any sound input device out of recording devices available for your soundcard through Record Control. You can popup the dialog by pressing &apos;Ctrl+R&apos;.</source>
        <translation>&apos;녹음 조절&apos;에서 사운드 카드에 있는 녹음 장치 가운데 원하는 입력 장치를 선택할 수 있습니다. 이 대화 상자는 &apos;Ctrl+R&apos;을 눌러 열 수 있습니다.</translation>
    </message>
    <message>
        <source>Input level slider indicates the recording volume level of current input device. You can change the level by dragging the slider or by pressing Control plus up/down arrow keys.</source>
        <translation>입력 레벨 슬라이더는 현재 입력 장치의 녹음 볼륨 레벨을 나타냅니다. 슬라이더를 드래그하거나 Ctrl 키와 위/아래 화살표 키를 함께 눌러 레벨을 바꿀 수 있습니다.</translation>
    </message>
    <message>
        <source>You can boost up the sound input level of microphone by pressing MIC BOOST button or &apos;Ctrl+B&apos;. Some soundcards may not be able to support this boost function.</source>
        <translation>MIC BOOST 버튼이나 &apos;Ctrl+B&apos;를 눌러 마이크의 입력 레벨을 높일 수 있습니다. 일부 사운드 카드에서는 이 부스트 기능이 지원되지 않을 수 있습니다.</translation>
    </message>
    <message>
        <source>The input sound level (dB - decibel) is determined by the input device and soundcard, and displayed on the upper left area of the input level slider. 0dB means the highest(loudest) sound level, and lower levels are expressed in negative values.</source>
        <translation>입력 소리 레벨(dB, 데시벨)은 입력 장치와 사운드 카드에 따라 정해지며, 입력 레벨 슬라이더의 왼쪽 위에 표시됩니다. 가장 높은(가장 큰) 소리 레벨을 0dB로 나타내며, 그보다 낮은 레벨은 음수로 나타냅니다.</translation>
    </message>
    <message>
        <source>When using an electric guitar for input source, use your line input device instead of your microphone, and connect your guitar&apos;s output connector to the line-in port of your soundcard. You may use your hardware mixer.</source>
        <translation>일렉트릭 기타를 입력 소스로 쓸 때는 마이크 대신 라인 입력 장치를 사용하고, 기타의 출력 단자를 사운드 카드의 라인 입력 단자에 연결하십시오. 하드웨어 믹서를 거쳐 연결해도 됩니다.</translation>
    </message>
    <message>
        <source>You can rotate knob dial buttons by dragging vertically. Mouse-drag up to rotate the knob clockwise, and mouse-drag down to rotate it counterclockwise.</source>
        <translation>노브는 마우스를 세로로 드래그하여 돌릴 수 있습니다. 위로 드래그하면 시계 방향으로, 아래로 드래그하면 시계 반대 방향으로 돌아갑니다.</translation>
    </message>
    <message>
        <source>Orvantis Cantalo supports 128 standard MIDI voices for output sound. By clicking the window with current instrument choice you will see the list of some other selectable instruments.</source>
        <translation>Orvantis Cantalo는 출력 소리로 128가지 표준 MIDI 음색을 지원합니다. 현재 악기가 표시된 창을 클릭하면 선택할 수 있는 다른 악기 목록이 나타납니다.</translation>
    </message>
    <message>
        <source>Available note syllables are: Note Key, Deutsch Key, Solfeggio, Solfege, Japanese syllables, and Korean syllables. Select one in the menu, &apos;Options - Note Syllables Style&apos;.</source>
        <translation>음이름 표기 방식으로는 음이름(C D E F G A B), 독일식 음이름, 솔페지오, 솔페주, 일본어, 한국어를 쓸 수 있습니다. &apos;옵션 - 음이름 표기 방식&apos; 메뉴에서 하나를 선택하십시오.</translation>
    </message>
    <message>
        <source>Press a shortcut key &apos;#&apos; or &apos;b(B)&apos; to have Orvantis Cantalo display half notes with #(sharp) or b(flat) only respectively. Press &apos;A&apos; to display commonly used # or b halfnotes, e.g. C#, Eb, F#, G#, Bb.</source>
        <translation>단축키 &apos;#&apos;을 누르면 Orvantis Cantalo가 반음을 샤프(#)로만 표시하고, &apos;b(B)&apos;를 누르면 플랫(b)으로만 표시합니다. &apos;A&apos;를 누르면 C#, Eb, F#, G#, Bb처럼 흔히 쓰는 샤프나 플랫으로 반음을 표시합니다.</translation>
    </message>
    <message>
        <source>Orvantis Cantalo displays input sound signal in volume envelope, waveform or frequency spectrum by means of internal frequency analyzer. A shortcut key &apos;W&apos; rotates these display forms. The frequency spectrum ranges from 0 Hz to 5,513 Hz.</source>
        <translation>Orvantis Cantalo는 내장 주파수 분석기로 입력 소리 신호를 볼륨 엔벌로프, 파형 또는 주파수 스펙트럼으로 표시합니다. 단축키 &apos;W&apos;를 누르면 이 표시 방식이 차례로 바뀝니다. 주파수 스펙트럼의 범위는 0 Hz부터 5,513 Hz까지입니다.</translation>
    </message>
    <message>
        <source>You can zoom in or out the scale in a volume envelope / waveform / frequency spectrum. Zoom scale ranges from 1 to 64 times. Press a shortcut key &apos;Z&apos; to set the zoom scale automatic. Or you can press &apos;+&apos; or &apos;-&apos; key to increase the scale as two times or a half times respectively.</source>
        <translation>볼륨 엔벌로프, 파형, 주파수 스펙트럼 화면을 확대하거나 축소할 수 있습니다. 확대 배율은 1배부터 64배까지입니다. 단축키 &apos;Z&apos;를 누르면 확대 배율이 자동으로 정해집니다. &apos;+&apos; 키를 누르면 배율이 두 배로, &apos;-&apos; 키를 누르면 절반으로 바뀝니다.</translation>
    </message>
    <message>
        <source>A shortcut key &apos;M&apos; toggles real-time MIDI out. When you turn MIDI OUT on while using a headset, you can hear great MIDI sound instead of your real voice.</source>
        <translation>단축키 &apos;M&apos;을 누르면 실시간 MIDI 출력이 켜지거나 꺼집니다. 헤드셋을 쓰면서 MIDI OUT을 켜면 실제 목소리 대신 멋진 MIDI 소리를 들을 수 있습니다.</translation>
    </message>
    <message>
        <source>Orvantis Cantalo captures MIDI data while real-time MIDI out is on, and can export the MIDI data to an external MIDI file when Cantalo is off. When you turn Cantalo on, captured buffer is cleared and new MIDI data will be captured.</source>
        <translation>Orvantis Cantalo는 실시간 MIDI 출력이 켜져 있는 동안 MIDI 데이터를 기록하며, Cantalo가 꺼져 있을 때 이 데이터를 MIDI 파일로 내보낼 수 있습니다. Cantalo를 켜면 기록된 버퍼가 지워지고 새 MIDI 데이터를 기록하기 시작합니다.</translation>
    </message>
    <message>
        <source>Using octave transpose function, you can make higher octave sound, i.e. piccolo, or lower octave sound, i.e. tuba or bass.</source>
        <translation>옥타브 옮기기 기능을 사용하면 피콜로처럼 높은 옥타브의 소리나, 튜바나 베이스처럼 낮은 옥타브의 소리를 낼 수 있습니다.</translation>
    </message>
    <message>
        <source>A shortcut key &apos;P&apos; toggles MIDI pitchbend effect. Pitchbend effect makes MIDI sound expressive close to real acoustic sound delivering vibration and continuous pitch change.</source>
        <translation>단축키 &apos;P&apos;를 누르면 MIDI 피치 벤드 효과가 켜지거나 꺼집니다. 피치 벤드 효과는 떨림과 연속적인 음높이 변화를 그대로 전달하여 MIDI 소리를 실제 어쿠스틱 소리에 가깝게 표현해 줍니다.</translation>
    </message>
    <message>
        <source>A shortcut key &apos;R&apos; toggles MIDI brightness effect. Brightness effect makes MIDI sound expressive if timbre is bright or dark. You can use vowel change, i.e. Aaa ~ Eee. If your MIDI device does not support brightness, brightness expression can not be efficient.</source>
        <translation>단축키 &apos;R&apos;을 누르면 MIDI 밝기 효과가 켜지거나 꺼집니다. 밝기 효과는 음색이 밝은지 어두운지를 MIDI 소리에 표현해 줍니다. &apos;아~&apos;에서 &apos;이~&apos;로 모음을 바꾸어 활용해 보십시오. MIDI 장치가 밝기를 지원하지 않으면 밝기 표현이 제대로 되지 않을 수 있습니다.</translation>
    </message>
    <message>
        <source>Onset Sensitivity allows you to express MIDI sound as you like. When it becomes to MIN, Orvantis Cantalo rarely detects onset of pitch and vice versa. When it becomes to MAX, you will have the same effect as if you are enabling Pitchbend.</source>
        <translation>음 시작 감도를 조절하면 MIDI 소리를 원하는 대로 표현할 수 있습니다. MIN 쪽으로 낮출수록 Orvantis Cantalo가 음의 시작을 드물게 감지하고, 높일수록 자주 감지합니다. MAX로 설정하면 피치 벤드를 켠 것과 같은 효과를 얻을 수 있습니다.</translation>
    </message>
    <message>
        <source>Orvantis Cantalo allows you to save and load as many presets as you like. Use appropriate Presets depending on your musical works.</source>
        <translation>Orvantis Cantalo에서는 프리셋을 원하는 만큼 저장하고 불러올 수 있습니다. 작업하는 곡에 알맞은 프리셋을 사용하십시오.</translation>
    </message>
    <message>
        <source>DirectSound Initialization Error
Check if DirectX is installed.</source>
        <translation>DirectSound 초기화 오류
DirectX가 설치되어 있는지 확인하십시오.</translation>
    </message>
    <message>
        <source>Cannot start play</source>
        <translation>재생을 시작할 수 없습니다</translation>
    </message>
    <message>
        <source>Cannot resume play</source>
        <translation>재생을 다시 시작할 수 없습니다</translation>
    </message>
    <message>
        <source>Error in reading wave file to play</source>
        <translation>재생할 웨이브 파일을 읽는 중 오류가 발생했습니다</translation>
    </message>
    <message>
        <source>Empty wave file error</source>
        <translation>빈 웨이브 파일 오류</translation>
    </message>
    <message>
        <source>Cannot open sound play device</source>
        <translation>소리 재생 장치를 열 수 없습니다</translation>
    </message>
    <message>
        <source>Error in playing sound</source>
        <translation>소리를 재생하는 중 오류가 발생했습니다</translation>
    </message>
    <message>
        <source>Failed to receive input signal from DirectSound.
Try Again.</source>
        <translation>DirectSound에서 입력 신호를 받지 못했습니다.
다시 시도하십시오.</translation>
    </message>
    <message>
        <source>Cannot find sound input device</source>
        <translation>소리 입력 장치를 찾을 수 없습니다</translation>
    </message>
    <message>
        <source>Cannot open sound input device</source>
        <translation>소리 입력 장치를 열 수 없습니다</translation>
    </message>
    <message>
        <source>Cannot create wave file to record sound</source>
        <translation>녹음할 웨이브 파일을 만들 수 없습니다</translation>
    </message>
    <message>
        <source>Error in sound input process</source>
        <translation>소리 입력 처리 중 오류가 발생했습니다</translation>
    </message>
    <message>
        <source>Cannot assign wave file while recording</source>
        <translation>녹음 중에는 웨이브 파일을 지정할 수 없습니다</translation>
    </message>
    <message>
        <source>You must stop recording first before clearing recording device</source>
        <translation>녹음 장치를 해제하려면 먼저 녹음을 중지해야 합니다</translation>
    </message>
    <message>
        <source>Cannot create input buffer</source>
        <translation>입력 버퍼를 만들 수 없습니다</translation>
    </message>
    <message>
        <source>PGM_ERR: Cannot start converting process</source>
        <translation>PGM_ERR: 변환 처리를 시작할 수 없습니다</translation>
    </message>
    <message>
        <source>PGM_ERR: Cannot start converting process: Invalid parameter</source>
        <translation>PGM_ERR: 변환 처리를 시작할 수 없습니다: 잘못된 매개변수</translation>
    </message>
    <message>
        <source>PGM_ERR: Cannot set levels: Invalid parameter</source>
        <translation>PGM_ERR: 레벨을 설정할 수 없습니다: 잘못된 매개변수</translation>
    </message>
    <message>
        <source>PGM_ERR: Cannot set instrument: Invalid parameter</source>
        <translation>PGM_ERR: 악기를 설정할 수 없습니다: 잘못된 매개변수</translation>
    </message>
    <message>
        <source>PGM_ERR: Cannot set note range: Invalid parameter</source>
        <translation>PGM_ERR: 음역을 설정할 수 없습니다: 잘못된 매개변수</translation>
    </message>
    <message>
        <source>PGM_ERR: Cannot set pitchbend: Invalid parameter</source>
        <translation>PGM_ERR: 피치 벤드를 설정할 수 없습니다: 잘못된 매개변수</translation>
    </message>
    <message>
        <source>PGM_ERR: Cannot set calibration: Invalid parameter</source>
        <translation>PGM_ERR: 보정을 설정할 수 없습니다: 잘못된 매개변수</translation>
    </message>
    <message>
        <source>PGM_ERR: Cannot set onset control: Invalid parameter</source>
        <translation>PGM_ERR: 음 시작 조절을 설정할 수 없습니다: 잘못된 매개변수</translation>
    </message>
    <message>
        <source>PGM_ERR: Cannot set scale: Invalid parameter</source>
        <translation>PGM_ERR: 음계를 설정할 수 없습니다: 잘못된 매개변수</translation>
    </message>
    <message>
        <source>PGM_ERR: Cannot set filter: Invalid parameter</source>
        <translation>PGM_ERR: 필터를 설정할 수 없습니다: 잘못된 매개변수</translation>
    </message>
    <message>
        <source>NOTICE</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>오류</translation>
    </message>
    <message>
        <source>Failed to open MIDI device</source>
        <translation>MIDI 장치를 열지 못했습니다</translation>
    </message>
    <message>
        <source>Failed to save MIDI file:
</source>
        <translation>MIDI 파일을 저장하지 못했습니다:
</translation>
    </message>
    <message>
        <source>Invalid preset content</source>
        <translation>프리셋 내용이 올바르지 않습니다</translation>
    </message>
    <message>
        <source>Failed to control preset:
</source>
        <translation>프리셋을 처리하지 못했습니다:
</translation>
    </message>
    <message>
        <source>Enter preset name</source>
        <translation>프리셋 이름을 입력하십시오</translation>
    </message>
    <message>
        <source>Preset name already exist. Overwrite it?</source>
        <translation>같은 이름의 프리셋이 이미 있습니다. 덮어쓰시겠습니까?</translation>
    </message>
    <message>
        <source>There was an error trying to rename the preset</source>
        <translation>프리셋 이름을 바꾸는 중 오류가 발생했습니다</translation>
    </message>
    <message>
        <source>Restart Orvantis Cantalo to change current language code</source>
        <translation>언어를 바꾸려면 Orvantis Cantalo를 다시 시작하십시오</translation>
    </message>
    <message>
        <source>Could not open new temporary file</source>
        <translation>새 임시 파일을 열 수 없습니다</translation>
    </message>
    <message>
        <source>Invalid preset content in %1:
the lowest note lever (white key %2) must be at least 7 white keys below the highest (white key %3).
The note range stays as it was.</source>
        <translation>%1의 프리셋 내용이 올바르지 않습니다:
최저음 레버(흰 건반 %2)는 최고음 레버(흰 건반 %3)보다 흰 건반 7개 이상 아래에 있어야 합니다.
음역은 그대로 유지됩니다.</translation>
    </message>
    <message>
        <source>Invalid preset content in %1:
the volume levers must lie in the order maximum, onset, minimum from the top, at least 3 apart (maximum %2, onset %3, minimum %4).
The levels stay as they were.</source>
        <translation>%1의 프리셋 내용이 올바르지 않습니다:
볼륨 레버는 위에서부터 최대, 음 시작, 최소 순서로 3 이상 떨어져 있어야 합니다(최대 %2, 음 시작 %3, 최소 %4).
레벨은 그대로 유지됩니다.</translation>
    </message>
    <message>
        <source>Orvantis Cantalo is running</source>
        <translation>Orvantis Cantalo가 이미 실행 중입니다</translation>
    </message>
    <message>
        <source>Invalid preset content in %1:
every zoom must be automatic (0) or 1, 2, 4, 8, 16, 32 or 64 (zoom %2, envelope %3, waveform %4, spectrum %5, automatic scale %6).
The zooms stay as they were.</source>
        <translation>%1의 프리셋 내용이 올바르지 않습니다:
모든 배율은 자동(0)이거나 1, 2, 4, 8, 16, 32, 64 중 하나여야 합니다(배율 %2, 엔벌로프 %3, 파형 %4, 스펙트럼 %5, 자동 배율 %6).
배율은 그대로 유지됩니다.</translation>
    </message>
    <message>
        <source>An undefined error occurred.</source>
        <translation>정의되지 않은 오류가 발생했습니다.</translation>
    </message>
    <message>
        <source>The file could not be located.</source>
        <translation>파일을 찾을 수 없습니다.</translation>
    </message>
    <message>
        <source>All or part of the path is invalid.</source>
        <translation>경로의 전체 또는 일부가 올바르지 않습니다.</translation>
    </message>
    <message>
        <source>The permitted number of open files was exceeded.</source>
        <translation>열 수 있는 파일 수를 초과했습니다.</translation>
    </message>
    <message>
        <source>The file could not be accessed.</source>
        <translation>파일에 접근할 수 없습니다.</translation>
    </message>
    <message>
        <source>There was an attempt to use an invalid file handle.</source>
        <translation>잘못된 파일 핸들을 사용하려고 했습니다.</translation>
    </message>
    <message>
        <source>The current working directory cannot be removed.</source>
        <translation>현재 작업 디렉터리는 제거할 수 없습니다.</translation>
    </message>
    <message>
        <source>There are no more directory entries.</source>
        <translation>디렉터리 항목이 더 이상 없습니다.</translation>
    </message>
    <message>
        <source>There was an error trying to set the file pointer.</source>
        <translation>파일 포인터를 설정하는 중 오류가 발생했습니다.</translation>
    </message>
    <message>
        <source>There was a hardware error.</source>
        <translation>하드웨어 오류가 발생했습니다.</translation>
    </message>
    <message>
        <source>SHARE.EXE was not loaded, or a shared region was locked.</source>
        <translation>SHARE.EXE가 로드되지 않았거나 공유 영역이 잠겨 있습니다.</translation>
    </message>
    <message>
        <source>There was an attempt to lock a region that was already locked.</source>
        <translation>이미 잠긴 영역을 잠그려고 했습니다.</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>디스크가 꽉 찼습니다.</translation>
    </message>
    <message>
        <source>The end of file was reached.</source>
        <translation>파일의 끝에 도달했습니다.</translation>
    </message>
    <message>
        <source>An unknown file error occurred.</source>
        <translation>알 수 없는 파일 오류가 발생했습니다.</translation>
    </message>
    <message>
        <source>ERROR: CANNOT FIND MIXER   </source>
        <translation>오류: 믹서를 찾을 수 없습니다   </translation>
    </message>
    <message>
        <source>The mixer program could not be started: &quot;%1&quot;.
Install it, or name another mixer&apos;s command under %2 in %3.</source>
        <translation>믹서 프로그램을 시작할 수 없습니다: &quot;%1&quot;.
프로그램을 설치하거나, %3 파일의 %2 항목에 다른 믹서의 명령을 지정하십시오.</translation>
    </message>
    <message>
        <source>The manual could not be opened: %1
No web browser opened it, or the manual is not installed; open the file in a web browser, or name its place under Help/Manual in %2.</source>
        <translation>설명서를 열 수 없습니다: %1
웹 브라우저가 열지 못했거나 설명서가 설치되어 있지 않습니다. 파일을 웹 브라우저에서 열거나, %2 파일의 Help/Manual 항목에 설명서의 위치를 지정하십시오.</translation>
    </message>
    <message>
        <source>No web browser opened the page %1
Open the address in a web browser.</source>
        <translation>웹 브라우저가 페이지 %1 을(를) 열지 못했습니다.
웹 브라우저에서 주소를 여십시오.</translation>
    </message>
</context>
</TS>
