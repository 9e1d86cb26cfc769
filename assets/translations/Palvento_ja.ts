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
</context>
<context>
    <name>LivePage</name>
    <message>
        <source>Live charts are not available yet.</source>
        <translation>ライブグラフはまだ利用できません。</translation>
    </message>
</context>
<context>
    <name>ReportPage</name>
    <message>
        <source>Reports are not available yet.</source>
        <translation>レポートはまだ利用できません。</translation>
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
        <source>&amp;Yes</source>
        <translation>はい(&amp;Y)</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>いいえ(&amp;N)</translation>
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
        <translation>これらの設定はまだ利用できません。</translation>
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
        <translation>これらの設定はまだ利用できません。</translation>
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
        <translation>これらの設定はまだ利用できません。</translation>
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
        <translation>これらの設定はまだ利用できません。</translation>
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
</TS>
