<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>バージョン</translation>
    </message>
    <message>
        <source>Credits and Acknowledgments</source>
        <translation>クレジットと謝辞</translation>
    </message>
    <message>
        <source>Made by WDX</source>
        <translation>開発元: WDX</translation>
    </message>
    <message>
        <source>Open logfile location...</source>
        <translation>ログファイルの場所を開く...</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>アップデートを確認</translation>
    </message>
    <message>
        <source>Built with Open Source:
This software uses the following open-source libraries. Their licenses are provided below for reference.</source>
        <translation>オープンソースを使用しています:
このソフトウェアは以下のオープンソースライブラリを使用しています。各ライセンスを参考として以下に掲載します。</translation>
    </message>
    <message>
        <source>Checking for Updates...</source>
        <translation>アップデートを確認しています...</translation>
    </message>
    <message>
        <source>A new update is available. Open the downloads page to get the installer?</source>
        <translation>新しいアップデートがあります。ダウンロードページを開いてインストーラーを入手しますか?</translation>
    </message>
    <message>
        <source>You&apos;re all set! The latest version is already installed.</source>
        <translation>最新の状態です。最新バージョンがすでにインストールされています。</translation>
    </message>
</context>
<context>
    <name>App</name>
    <message>
        <source>Launch minimized.</source>
        <translation>最小化して起動します。</translation>
    </message>
    <message>
        <source>Launch with the main window visible.</source>
        <translation>メインウィンドウを表示して起動します。</translation>
    </message>
    <message>
        <source>Launch maximized.</source>
        <translation>最大化して起動します。</translation>
    </message>
</context>
<context>
    <name>BPMChart</name>
    <message>
        <source>Blinks Per Minute (BPM)</source>
        <translation>1分あたりのまばたき回数 (BPM)</translation>
    </message>
    <message>
        <source>Blinks per Minute: %1</source>
        <translation>1分あたりのまばたき回数: %1</translation>
    </message>
    <message>
        <source>LOW FRAME RATE - increase lighting, check camera</source>
        <translation>フレームレート低下 - 照明を明るくし、カメラを確認してください</translation>
    </message>
    <message>
        <source>Blink detection sensitivity %1%2%</source>
        <translation>まばたき検出の感度 %1%2%</translation>
    </message>
    <message>
        <source>Blinks: %1    Time on screen: %2:%3    fps:%4    Detection Confidence: %5%    %6</source>
        <translation>まばたき: %1    画面使用時間: %2:%3    fps: %4    検出の信頼度: %5%    %6</translation>
    </message>
    <message>
        <source>ALERTS OFF</source>
        <translation>アラートオフ</translation>
    </message>
    <message>
        <source>BPM to be determined.</source>
        <translation>BPM はまだ算出されていません。</translation>
    </message>
    <message>
        <source>No face detected.</source>
        <translation>顔が検出されません。</translation>
    </message>
</context>
<context>
    <name>BlinkReport</name>
    <message>
        <source>Screen Time and Eye Blink Patterns</source>
        <translation>画面使用時間とまばたきのパターン</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名前:</translation>
    </message>
    <message>
        <source>Timeframe:</source>
        <translation>期間:</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日付</translation>
    </message>
    <message>
        <source>Time on Screen</source>
        <translation>画面使用時間</translation>
    </message>
    <message>
        <source>Breaks</source>
        <translation>休憩</translation>
    </message>
    <message>
        <source>Blink Averages</source>
        <translation>まばたきの平均</translation>
    </message>
    <message>
        <source>Time Below Threshold</source>
        <translation>しきい値を下回った時間</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>合計</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>セッション</translation>
    </message>
    <message>
        <source>Avg</source>
        <translation>平均</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最長</translation>
    </message>
    <message>
        <source>min</source>
        <translation>分</translation>
    </message>
    <message>
        <source>&amp;oslash; per minute</source>
        <translation>&amp;oslash; 回/分</translation>
    </message>
    <message>
        <source>Duration (ms)</source>
        <translation>持続時間 (ms)</translation>
    </message>
    <message>
        <source>Interval (sec)</source>
        <translation>間隔 (秒)</translation>
    </message>
    <message>
        <source>Stares/h</source>
        <translation>凝視/時</translation>
    </message>
    <message>
        <source>Alerts/h</source>
        <translation>アラート/時</translation>
    </message>
    <message>
        <source>Daily Average:</source>
        <translation>1日の平均:</translation>
    </message>
    <message>
        <source>Legend:</source>
        <translation>凡例:</translation>
    </message>
    <message>
        <source>BPM = blinks per minute, &amp;#8596; = interblink interval in seconds (IBI), @ = average blink duration in milliseconds.</source>
        <translation>BPM = 1分あたりのまばたき回数、&amp;#8596; = まばたきの間隔 (秒、IBI)、@ = まばたきの平均持続時間 (ミリ秒)。</translation>
    </message>
    <message>
        <source>Report Configuration:</source>
        <translation>レポートの設定:</translation>
    </message>
    <message>
        <source>Summaries are based on sessions with a detection confidence (CF) &gt;= %1%. Low confidence values that have not been omitted are marked with ~. Low confidence can result from unstable face detection, poor lighting, or low camera frame rate.</source>
        <translation>集計は検出の信頼度 (CF) が %1% 以上のセッションに基づいています。除外されなかった信頼度の低い値には ~ が付いています。信頼度が低くなる原因には、顔検出の不安定さ、照明不足、カメラのフレームレートの低さがあります。</translation>
    </message>
    <message>
        <source>Sessions separated by less than %1 seconds have been merged into one.</source>
        <translation>間隔が %1 秒未満のセッションは1つにまとめています。</translation>
    </message>
    <message>
        <source>Blink rate periods below threshold are expressed as a percentage of total screen time when the blink rate stayed below the user-configured threshold. The periods are cumulative, calculated with approximately 5-second resolution and do not necessarily represent continuous timeframes.</source>
        <translation>しきい値を下回った時間は、まばたきの回数がユーザー設定のしきい値を下回っていた時間を、画面使用時間全体に対する割合で表したものです。この時間は累積値で、約5秒単位で計算されており、必ずしも連続した時間帯を表すものではありません。</translation>
    </message>
    <message>
        <source>Two blinks with an interblink interval above %1 seconds are classified as a “stare” when the surrounding blink rate (computed over a rolling time window) is below %2 blinks per minute.</source>
        <translation>まばたきの間隔が %1 秒を超え、その前後のまばたきの回数 (移動時間枠で計算) が毎分 %2 回未満の場合、その2回のまばたきを「凝視」に分類します。</translation>
    </message>
    <message>
        <source>Averages are time-weighted. For example, when averaging the blink rate across two days - one with 2 hours and the other with 1 hour of screen time - the 2-hour day contributes two-thirds of the result.</source>
        <translation>平均は時間で重み付けされています。たとえば、画面使用時間が2時間の日と1時間の日の2日間でまばたきの回数を平均する場合、2時間の日が結果の3分の2を占めます。</translation>
    </message>
    <message>
        <source>No data recorded.</source>
        <translation>記録されたデータはありません。</translation>
    </message>
    <message>
        <source>%1 were spent on screen in %2 %3 (%6 used for analysis). The average blink rate was %4 blinks per minute, with an average duration of %5 milliseconds.</source>
        <translation>%2 %3で合計 %1 画面を使用しました (うち分析に使用: %6)。平均まばたき回数は毎分 %4 回、平均持続時間は %5 ミリ秒でした。</translation>
    </message>
    <message>
        <source>session</source>
        <translation>セッション</translation>
    </message>
    <message>
        <source>sessions</source>
        <translation>セッション</translation>
    </message>
    <message>
        <source>Stares:</source>
        <translation>凝視:</translation>
    </message>
    <message>
        <source>Alerts:</source>
        <translation>アラート:</translation>
    </message>
    <message>
        <source>*silent*</source>
        <translation>*ミュート*</translation>
    </message>
    <message>
        <source>%1 bpm</source>
        <translation>%1 bpm</translation>
    </message>
    <message>
        <source>%1 samples, CF %2%</source>
        <translation>%1 サンプル、CF %2%</translation>
    </message>
    <message>
        <source>second</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>%1 %2 and %3 %4</source>
        <translation>%1 %2 %3 %4</translation>
    </message>
    <message>
        <source>minute</source>
        <translation>分</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>分</translation>
    </message>
    <message>
        <source>hour</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>時間</translation>
    </message>
</context>
<context>
    <name>BlinkReportProducer</name>
    <message>
        <source>The report could not be saved as PDF:
%1</source>
        <translation>レポートを PDF として保存できませんでした:
%1</translation>
    </message>
    <message>
        <source>The report could not be prepared for printing.</source>
        <translation>レポートを印刷用に準備できませんでした。</translation>
    </message>
    <message>
        <source>Error connecting to printer. 0x1</source>
        <translation>プリンターへの接続エラー。0x1</translation>
    </message>
    <message>
        <source>Error connecting to printer. 0x2</source>
        <translation>プリンターへの接続エラー。0x2</translation>
    </message>
    <message>
        <source>Error initializing printer. 0x3</source>
        <translation>プリンターの初期化エラー。0x3</translation>
    </message>
</context>
<context>
    <name>BlinkWatchdog</name>
    <message>
        <source>You have been on screen for %1 minutes.</source>
        <translation>画面を %1 分間使い続けています。</translation>
    </message>
    <message>
        <source>Time for a break!</source>
        <translation>休憩の時間です！</translation>
    </message>
    <message>
        <source>It is %1.</source>
        <translation>%1 になりました。</translation>
    </message>
    <message>
        <source>Take a short break and look at something in the distance to relax your eyes.</source>
        <translation>少し休憩して、遠くを見て目を休めましょう。</translation>
    </message>
    <message>
        <source> (primary)</source>
        <translation> (メイン)</translation>
    </message>
</context>
<context>
    <name>BreakReminderModel</name>
    <message>
        <source>Every minute</source>
        <translation>1分ごと</translation>
    </message>
    <message>
        <source>Every %1 minutes</source>
        <translation>%1分ごと</translation>
    </message>
</context>
<context>
    <name>CameraList</name>
    <message>
        <source>Recorded video: %1</source>
        <translation>録画ビデオ: %1</translation>
    </message>
</context>
<context>
    <name>EyeTracker</name>
    <message>
        <source>Camera access denied. Please go to your System Settings / Privacy and allow Camera access.</source>
        <translation>カメラへのアクセスが拒否されました。システム設定のプライバシーでカメラへのアクセスを許可してください。</translation>
    </message>
    <message>
        <source>No camera detected. Please connect a camera or check the current connection.</source>
        <translation>カメラが検出されません。カメラを接続するか、接続を確認してください。</translation>
    </message>
    <message>
        <source>The selected camera is not available.</source>
        <translation>選択したカメラは利用できません。</translation>
    </message>
    <message>
        <source>%1 %2 #%3</source>
        <translation>%1 %2 #%3</translation>
    </message>
    <message>
        <source>Make sure that the camera is not locked by another application.</source>
        <translation>カメラが他のアプリケーションで使用されていないことを確認してください。</translation>
    </message>
    <message>
        <source>The camera records in an unsupported pixel format 0x%1</source>
        <translation>カメラがサポートされていないピクセル形式 0x%1 で記録しています</translation>
    </message>
    <message>
        <source>Fatal error: Unable to load file %1</source>
        <translation>致命的なエラー: ファイル %1 を読み込めません</translation>
    </message>
    <message>
        <source>The recorded video %1 cannot be read.</source>
        <translation>録画ビデオ %1 を読み込めません。</translation>
    </message>
    <message>
        <source>The recorded video %1 does not exist.</source>
        <translation>録画ビデオ %1 が存在しません。</translation>
    </message>
    <message>
        <source>The recorded video %1 cannot be opened.</source>
        <translation>録画ビデオ %1 を開けません。</translation>
    </message>
    <message>
        <source>The recorded video %1 holds no picture that can be decoded.</source>
        <translation>録画ビデオ %1 にはデコードできる画像がありません。</translation>
    </message>
    <message>
        <source>The recorded video %1 changes its picture size.</source>
        <translation>録画ビデオ %1 は途中で画像サイズが変わります。</translation>
    </message>
</context>
<context>
    <name>LivePage</name>
    <message>
        <source>Live charts are not available yet.</source>
        <translation type="vanished">ライブグラフはまだ利用できません。</translation>
    </message>
    <message>
        <source>Reset detection sensitivity</source>
        <translation>検出感度をリセット</translation>
    </message>
    <message>
        <source>Blink detection sensitivity</source>
        <translation>まばたき検出の感度</translation>
    </message>
    <message>
        <source>Target BPM:</source>
        <translation>目標 BPM:</translation>
    </message>
    <message>
        <source>Alerts appear when your blink rate falls below this threshold.
Men blink around 10–15 times per minute; women around 13–18. Start with a lower threshold that feels comfortable to you, then increase it gradually.</source>
        <translation>まばたきの回数がこのしきい値を下回るとアラートが表示されます。
男性は1分間に約10～15回、女性は約13～18回まばたきします。まずは無理のない低めのしきい値から始め、少しずつ上げていきましょう。</translation>
    </message>
</context>
<context>
    <name>Producer</name>
    <message>
        <source>Blink tracking is paused while %1 is active.</source>
        <translation>%1 の使用中はまばたきの検出を一時停止しています。</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>カメラ</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>CPU</translation>
    </message>
    <message>
        <source>API endpoint: </source>
        <translation>API エンドポイント: </translation>
    </message>
</context>
<context>
    <name>QGnomeTheme</name>
    <message>
        <source>&amp;OK</source>
        <translation>OK(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>キャンセル(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>はい(&amp;Y)</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>いいえ(&amp;N)</translation>
    </message>
</context>
<context>
    <name>RecordedVideoCamera</name>
    <message>
        <source>The recorded video %1 cannot be opened.</source>
        <translation type="vanished">録画ビデオ %1 を開けません。</translation>
    </message>
    <message>
        <source>The recorded video %1 holds no picture that can be decoded.</source>
        <translation type="vanished">録画ビデオ %1 にはデコードできる画像がありません。</translation>
    </message>
    <message>
        <source>The recorded video %1 changes its picture size.</source>
        <translation type="vanished">録画ビデオ %1 は途中で画像サイズが変わります。</translation>
    </message>
</context>
<context>
    <name>ReportPage</name>
    <message>
        <source>Reports are not available yet.</source>
        <translation type="vanished">レポートはまだ利用できません。</translation>
    </message>
    <message>
        <source>Create Report</source>
        <translation>レポートを作成</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>PDF を保存</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日付</translation>
    </message>
    <message>
        <source>Advanced Options</source>
        <translation>詳細オプション</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>開始日:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>終了日:</translation>
    </message>
    <message>
        <source>daily breakdown</source>
        <translation>日ごとの内訳</translation>
    </message>
    <message>
        <source>Date Format:</source>
        <translation>日付の形式:</translation>
    </message>
    <message>
        <source>DD/MM/YYYY</source>
        <translation>DD/MM/YYYY</translation>
    </message>
    <message>
        <source>DD.MM.YYYY</source>
        <translation>DD.MM.YYYY</translation>
    </message>
    <message>
        <source>MM/DD/YYYY</source>
        <translation>MM/DD/YYYY</translation>
    </message>
    <message>
        <source>MM.DD.YYYY</source>
        <translation>MM.DD.YYYY</translation>
    </message>
    <message>
        <source>YYYY/MM/DD</source>
        <translation>YYYY/MM/DD</translation>
    </message>
    <message>
        <source>YYYY.MM.DD</source>
        <translation>YYYY.MM.DD</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名前:</translation>
    </message>
    <message>
        <source>optional</source>
        <translation>省略可</translation>
    </message>
    <message>
        <source>Track Breaks:</source>
        <translation>休憩の記録:</translation>
    </message>
    <message>
        <source>min</source>
        <translation>分</translation>
    </message>
    <message>
        <source>Track periods with a blink rate below:</source>
        <translation>まばたきの回数が次の値を下回った時間を記録:</translation>
    </message>
    <message>
        <source>Merge sessions with breaks shorter than:</source>
        <translation>次より短い休憩を挟むセッションを統合:</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Exclude sessions with a confidence rating below:</source>
        <translation>信頼度が次の値を下回るセッションを除外:</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
</context>
<context>
    <name>ScreenPositionPicker</name>
    <message>
        <source>Position %1</source>
        <translation>位置 %1</translation>
    </message>
    <message>
        <source>Screen:</source>
        <translation>画面:</translation>
    </message>
</context>
<context>
    <name>SettingsGroup</name>
    <message>
        <source>Reset</source>
        <translation>リセット</translation>
    </message>
</context>
<context>
    <name>SettingsGroupApi</name>
    <message>
        <source>API</source>
        <translation>API</translation>
    </message>
    <message>
        <source>Define an API endpoint to receive HTTP requests when a blink is detected.

This advanced option can be used to implement custom logging and analytics or to control IoT-devices. For example to adjust lighting in a smart home scenario.</source>
        <translation>まばたきを検出したときに HTTP リクエストを受け取る API エンドポイントを指定します。

この上級者向けオプションを使うと、独自の記録や分析を実装したり、IoT 機器を制御したりできます。たとえばスマートホームで照明を調整できます。</translation>
    </message>
    <message>
        <source>See the documentation</source>
        <translation>ドキュメントを参照</translation>
    </message>
    <message>
        <source>Configure API Endpoint</source>
        <translation>API エンドポイントを設定</translation>
    </message>
    <message>
        <source>Requests will be logged to:</source>
        <translation>リクエストの記録先:</translation>
    </message>
    <message>
        <source>API Endpoint</source>
        <translation>API エンドポイント</translation>
    </message>
    <message>
        <source>URL:</source>
        <translation>URL:</translation>
    </message>
    <message>
        <source>Preferred method:</source>
        <translation>使用するメソッド:</translation>
    </message>
    <message>
        <source>Custom HTTP parameters (key: value)</source>
        <translation>カスタム HTTP パラメーター (キー: 値)</translation>
    </message>
</context>
<context>
    <name>SettingsGroupBlinkalert</name>
    <message>
        <source>Blink Reminder</source>
        <translation>まばたきリマインダー</translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
        <translation type="vanished">これらの設定はまだ利用できません。</translation>
    </message>
    <message>
        <source>Play Sound:</source>
        <translation>再生するサウンド:</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>再生</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>音量:</translation>
    </message>
    <message>
        <source>Pause between alerts:</source>
        <translation>アラートの間隔:</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Enable Visual Warnings:</source>
        <translation>視覚的な警告を有効にする:</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>位置:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>サイズ:</translation>
    </message>
    <message>
        <source>Color Tint:</source>
        <translation>色合い:</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>テスト</translation>
    </message>
</context>
<context>
    <name>SettingsGroupBreakreminder</name>
    <message>
        <source>Break Reminder</source>
        <translation>休憩リマインダー</translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
        <translation type="vanished">これらの設定はまだ利用できません。</translation>
    </message>
    <message>
        <source>Remind me to take breaks:</source>
        <translation>休憩を通知する:</translation>
    </message>
    <message>
        <source>After time spent on screen:</source>
        <translation>画面使用時間の上限:</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>分</translation>
    </message>
    <message>
        <source>Custom timers:</source>
        <translation>カスタムタイマー:</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>位置:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>サイズ:</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>テスト</translation>
    </message>
</context>
<context>
    <name>SettingsGroupCameraSharing</name>
    <message>
        <source>Camera Sharing</source>
        <translation>カメラの共有</translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
        <translation type="vanished">これらの設定はまだ利用できません。</translation>
    </message>
    <message>
        <source>Automatic camera release:</source>
        <translation>カメラの自動解放:</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>有効</translation>
    </message>
    <message>
        <source>Automatically release the camera for matching applications</source>
        <translation>一致するアプリケーションのためにカメラを自動的に解放</translation>
    </message>
    <message>
        <source>Application patterns:</source>
        <translation>アプリケーションのパターン:</translation>
    </message>
    <message>
        <source>Application patterns for automatic camera release</source>
        <translation>カメラの自動解放に使うアプリケーションのパターン</translation>
    </message>
    <message>
        <source>When enabled, Palvento pauses tracking and releases the camera whenever an application matching any listed pattern is in the foreground.</source>
        <translation>有効にすると、リストのいずれかのパターンに一致するアプリケーションが前面にある間、Palvento はまばたきの検出を一時停止してカメラを解放します。</translation>
    </message>
    <message>
        <source>Separate patterns with commas. Matching is case-insensitive; * matches any characters and ? matches one character. Patterns are checked against executable names, bundle identifiers, and application names.</source>
        <translation>パターンはカンマで区切ります。大文字と小文字は区別されません。* は任意の文字列に、? は任意の1文字に一致します。パターンは実行ファイル名、バンドル ID、アプリケーション名と照合されます。</translation>
    </message>
</context>
<context>
    <name>SettingsGroupFacedetection</name>
    <message>
        <source>Face detection</source>
        <translation>顔検出</translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
        <translation type="vanished">これらの設定はまだ利用できません。</translation>
    </message>
    <message>
        <source>When more than one 
face gets detected:</source>
        <translation>複数の顔が
検出された場合:</translation>
    </message>
    <message>
        <source>Select largest face</source>
        <translation>最も大きい顔を選択</translation>
    </message>
    <message>
        <source>Select most centered face</source>
        <translation>最も中央に近い顔を選択</translation>
    </message>
    <message>
        <source>Measure BPM over:</source>
        <translation>BPM の測定期間:</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Limit Framerate:</source>
        <translation>フレームレートの上限:</translation>
    </message>
    <message>
        <source>fps</source>
        <translation>fps</translation>
    </message>
    <message>
        <source>Capture Resolution:</source>
        <translation>キャプチャ解像度:</translation>
    </message>
    <message>
        <source>320x240 - low cpu usage</source>
        <translation>320x240 - CPU 使用率: 低</translation>
    </message>
    <message>
        <source>640x480 - medium cpu usage</source>
        <translation>640x480 - CPU 使用率: 中</translation>
    </message>
    <message>
        <source>1280x720 - high cpu usage</source>
        <translation>1280x720 - CPU 使用率: 高</translation>
    </message>
    <message>
        <source>Low-light behavior:</source>
        <translation>暗い場所での動作:</translation>
    </message>
    <message>
        <source>Disable low-light compensation</source>
        <translation>低照度補正を無効にする</translation>
    </message>
    <message>
        <source>Disable low-light compensation (if supported)</source>
        <translation>低照度補正を無効にする (対応している場合)</translation>
    </message>
    <message>
        <source>Low-light compensation may lower the frame rate to allow longer exposures. If the camera and driver support it, this setting asks the driver to keep the frame rate constant.</source>
        <translation>低照度補正は、露光時間を長くするためにフレームレートを下げることがあります。カメラとドライバーが対応している場合、この設定はフレームレートを一定に保つようドライバーに要求します。</translation>
    </message>
</context>
<context>
    <name>SettingsGroupGeneral</name>
    <message>
        <source>General Settings</source>
        <translation>一般設定</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>言語:</translation>
    </message>
    <message>
        <source>Launch when I start my computer:</source>
        <translation>コンピューターの起動時に開始:</translation>
    </message>
    <message>
        <source>When clicking X (close window):</source>
        <translation>X (ウィンドウを閉じる) をクリックしたとき:</translation>
    </message>
    <message>
        <source>Minimize to system tray</source>
        <translation>システムトレイに最小化</translation>
    </message>
    <message>
        <source>Exit application completely</source>
        <translation>アプリケーションを完全に終了</translation>
    </message>
    <message>
        <source>Automatically check for updates on startup</source>
        <translation>起動時にアップデートを自動的に確認</translation>
    </message>
</context>
<context>
    <name>SoundController</name>
    <message>
        <source>&lt;deactivated&gt;</source>
        <translation>&lt;無効&gt;</translation>
    </message>
</context>
<context>
    <name>TimestampList</name>
    <message>
        <source>Add Timer</source>
        <translation>タイマーを追加</translation>
    </message>
    <message>
        <source>Daily at %1</source>
        <translation>毎日 %1</translation>
    </message>
    <message>
        <source>Edit Timer</source>
        <translation>タイマーを編集</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>スケジュール</translation>
    </message>
    <message>
        <source>Periodic</source>
        <translation>定期的</translation>
    </message>
    <message>
        <source>Once per Day</source>
        <translation>1日1回</translation>
    </message>
    <message>
        <source>Every</source>
        <translation>間隔</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>分</translation>
    </message>
    <message>
        <source>At</source>
        <translation>時刻</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>時</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>分</translation>
    </message>
    <message>
        <source>Alert Title</source>
        <translation>アラートのタイトル</translation>
    </message>
    <message>
        <source>(optional)</source>
        <translation>(省略可)</translation>
    </message>
    <message>
        <source>Alert Text</source>
        <translation>アラートのテキスト</translation>
    </message>
    <message>
        <source>Delete this timer</source>
        <translation>このタイマーを削除</translation>
    </message>
</context>
<context>
    <name>UpdateChecker</name>
    <message>
        <source>Error while checking %1 for updates. Please check your internet connection.</source>
        <translation>%1 でアップデートを確認中にエラーが発生しました。インターネット接続を確認してください。</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Live</source>
        <translation>ライブ</translation>
    </message>
    <message>
        <source>History</source>
        <translation>履歴</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Stop Camera</source>
        <translation>カメラを停止</translation>
    </message>
    <message>
        <source>Start Camera</source>
        <translation>カメラを開始</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>A new update is available. Download the installer from our website.</source>
        <translation>新しいアップデートがあります。当社のウェブサイトからインストーラーをダウンロードしてください。</translation>
    </message>
    <message>
        <source>Open downloads page</source>
        <translation>ダウンロードページを開く</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>後で通知</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>メニュー</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
</context>
</TS>
